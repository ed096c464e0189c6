// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QSize>
#include <QString>

#include <map>
#include <string>

#include "view/bookpictures.h"

namespace fln {

// Finds and reads the pictures a book names, each name once, as the canvas would;
// each folder is listed once and each picture file decoded at most once for the whole
// book, all within the book's budget.
class PictureLookup {
public:
    enum class Verdict { Found, Missing, Unreadable, Outside, OverBudget };
    struct Answer {
        Verdict verdict = Verdict::Missing;
        QSize size;  // of a found picture
    };

    explicit PictureLookup(const QString& docdir,
                           qint64 budget = redadar::view::BookPictures::kBookBudget)
        : pictures_(docdir, budget, false)
    {}
    const Answer& find(const std::u16string& name);
    int listings() const { return pictures_.listings(); }
    int decodes() const { return pictures_.decodes(); }
    qint64 decodedBytes() const { return pictures_.decodedBytes(); }

private:
    redadar::view::BookPictures pictures_;
    std::map<std::u16string, Answer> known_;
};

}  // namespace fln
