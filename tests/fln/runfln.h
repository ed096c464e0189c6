// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

// What one run of the fln program gave back.
struct FlnRun {
    int exitCode = -1;
    QByteArray out;
    QByteArray err;
    QJsonObject json() const;  // stdout parsed; empty when it is no JSON object
};

FlnRun runFln(const QStringList& args);

QString fixture(const char* name);  // under tests/fixtures
QString sample(const char* name);   // under samples
QByteArray fileBytes(const QString& path);
