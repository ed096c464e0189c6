// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QSize>
#include <QString>

#include <map>
#include <string>

#include "view/picturefile.h"

namespace fln {

// Finds and reads the pictures a book names, each name once, as the canvas would;
// each folder is listed once for the whole book.
class PictureLookup {
public:
    enum class Verdict { Found, Missing, Unreadable, Outside };
    struct Answer {
        Verdict verdict = Verdict::Missing;
        QSize size;  // of a found picture
    };

    explicit PictureLookup(const QString& docdir)
        : finder_(docdir)
    {}
    const Answer& find(const std::u16string& name);
    int listings() const { return finder_.listings(); }

private:
    redadar::view::PictureFinder finder_;
    std::map<std::u16string, Answer> known_;
};

}  // namespace fln
