// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QDateTime>
#include <QString>

#include <vector>

#include "document/docstore.h"

namespace fln::epub {

// Something of the book that the exported one does not show as the program does.
struct Warning {
    QString where;  // "head", "index" or "page N"
    QString what;   // short, in English
};

struct ExportOutcome {
    bool ok = false;
    QString reason;  // why nothing was written
    std::vector<Warning> warnings;
    int documents = 0;  // the index and the pages
    int pictures = 0;   // PNG files
};

struct BookSource {
    QString fileName;    // the book's file name, the title when the head has none
    QDateTime modified;  // the book's last change: the package's modification date
};

// Writes the store's book to out as an EPUB 3 container; out is replaced only once the
// whole container is written. The store's page state is used for the walk.
ExportOutcome exportEpub(redadar::docstore& store, const BookSource& source, const QString& out);

}  // namespace fln::epub
