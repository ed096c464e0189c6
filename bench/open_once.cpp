// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Opens the benchmark book once, for measuring the peak memory of an open from outside
// (/usr/bin/time -v). With "make" it only writes the book and prints its path.
#include <cstdio>
#include <cstring>

#include "bookmaker.h"
#include "document/bookfile.h"

int main(int argc, char** argv)
{
    const QString path = benchmarkBook();
    if (argc > 1 && std::strcmp(argv[1], "make") == 0) {
        std::printf("%s\n", path.toLocal8Bit().constData());
        return 0;
    }
    static redadar::docstore store;
    const auto r = redadar::readBook(path, store);
    std::printf("open %s: %s, %zu characters of text\n", path.toLocal8Bit().constData(),
                r.ok ? "ok" : r.reason.c_str(), store.doctext.size());
    std::printf("text in UTF-16: %zu kbytes\n", store.doctext.size() * 2 / 1024);
    return r.ok ? 0 : 1;
}
