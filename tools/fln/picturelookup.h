// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QSize>
#include <QString>

#include <map>
#include <string>

namespace fln {

// Finds and reads the pictures a book names, each name once, as the canvas would.
class PictureLookup {
public:
    enum class Verdict { Found, Missing, Unreadable };
    struct Answer {
        Verdict verdict = Verdict::Missing;
        QSize size;  // of a found picture
    };

    explicit PictureLookup(QString docdir) : docdir_(std::move(docdir)) {}
    const Answer& find(const std::u16string& name);

private:
    QString docdir_;
    std::map<std::u16string, Answer> known_;
};

}  // namespace fln
