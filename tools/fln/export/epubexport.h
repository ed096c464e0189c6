// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>

#include <vector>

#include "document/docstore.h"
#include "stylesheet.h"
#include "xmltext.h"
#include "view/bookpictures.h"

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
    int pictures = 0;   // PNG files of the pages, the cover not counted
    int decodes = 0;    // picture files decoded, each at most once
    QByteArray epub;    // the container, when ok
};

// The warnings for characters that became U+FFFD.
std::vector<Warning> replacementWarnings(const QString& where, const Replaced& replaced);

struct BookSource {
    QString fileName;    // the book's file name, the title when the head has none
    QDateTime modified;  // the book's last change: the package's modification date
};

struct ExportOptions {
    TextStyles styles = TextStyles::AsShown;
    int threads = 0;  // 0: as many as the work is worth
    qint64 pictureBudget = redadar::view::BookPictures::kBookBudget;
};

// The store's book as an EPUB 3 container, in memory. The store's page state is used
// for the walk.
ExportOutcome exportEpub(redadar::docstore& store, const BookSource& source,
                         const ExportOptions& options = {});

}  // namespace fln::epub
