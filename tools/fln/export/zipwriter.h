// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QByteArray>
#include <QString>

#include <ctime>
#include <deque>

struct zip;

namespace fln::epub {

// Writes a ZIP container, entries in the order they are added. Nothing appears at the
// path before finish() succeeds: the archive is written beside it and renamed over it,
// so a failure leaves an existing file there as it was.
class ZipWriter {
public:
    // Every entry gets the time stamp given, so the same input gives the same bytes.
    ZipWriter(const QString& path, std::time_t stamp);
    ~ZipWriter();
    ZipWriter(const ZipWriter&) = delete;
    ZipWriter& operator=(const ZipWriter&) = delete;

    // stored: kept uncompressed, as EPUB wants its mimetype entry.
    bool add(const QString& name, QByteArray data, bool stored = false);
    bool finish();
    // Why the last step failed.
    QString error() const { return error_; }

private:
    bool fail(const QString& what);

    zip* archive_ = nullptr;
    std::time_t stamp_;
    std::deque<QByteArray> held_;  // libzip reads the buffers only when it closes
    QString error_;
};

}  // namespace fln::epub
