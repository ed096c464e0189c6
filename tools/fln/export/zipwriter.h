// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QByteArray>
#include <QString>

#include <ctime>
#include <string>
#include <vector>

namespace fln::epub {

// Builds a ZIP container in memory, entries in the order they are added. Entries are
// deflated in batches on worker threads, each on its own, so the archive's bytes are the
// same whatever the number of threads; libzip lays out the container.
class ZipWriter {
public:
    // Every entry gets the time stamp given, so the same input gives the same bytes.
    // threads 0: as many as the work is worth.
    explicit ZipWriter(std::time_t stamp, int threads = 0);

    struct Entry;
    // stored: kept uncompressed, as EPUB wants its mimetype entry.
    void add(const QString& name, std::string data, bool stored = false);
    // An entry made by prepared(), in its place in the order.
    void add(Entry entry);
    // The entry deflated now, on the calling thread, as add would deflate it later: for
    // callers that make their entries on several threads.
    static Entry prepared(const QString& name, std::string data);
    // The whole archive, or empty with error() set.
    QByteArray finish();
    QString error() const { return error_; }

    struct Entry {
        QString name;
        std::string data;  // deflated unless stored
        std::size_t size = 0;  // before deflating
        unsigned long crc = 0;
        bool stored = false;
        bool ready = false;  // size, CRC and data final
    };

private:
    void compressWaiting();

    std::time_t stamp_;
    int threads_;
    std::vector<Entry> entries_;
    std::size_t waitingFrom_ = 0;  // entries from here on are not yet compressed
    std::size_t waitingBytes_ = 0;
    QString error_;
};

}  // namespace fln::epub
