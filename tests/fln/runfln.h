// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QByteArray>
#include <QJsonObject>
#include <QString>
#include <QStringList>

#include "tests/support/process.h"
#include "tests/support/testfiles.h"

namespace redadar::test {

// What one run of the fln program gave back.
struct FlnRun : ProcessRun {
    QJsonObject json() const;  // stdout parsed; empty when it is no JSON object
};

FlnRun runFln(const QStringList& args);

}  // namespace redadar::test
