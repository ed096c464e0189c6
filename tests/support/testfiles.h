// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

#include <gtest/gtest.h>

// Paths of the test fixtures and the sample book, and a whole file's bytes.
namespace redadar::test {

inline QString fixturePath(const char* name)
{
    return QStringLiteral(REDADAR_FIXTURES "/") + QString::fromUtf8(name);
}

inline QString samplePath(const char* name)
{
    return QStringLiteral(REDADAR_SAMPLES "/") + QString::fromUtf8(name);
}

// Empty when the file cannot be read.
inline QByteArray readBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Fails the test when the file cannot be written whole.
inline void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate)) << path.toStdString();
    ASSERT_EQ(file.write(bytes), bytes.size());
}

}  // namespace redadar::test
