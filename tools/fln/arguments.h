// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <variant>

#include "view/layout.h"

namespace fln {

// One call of the tool, as the command line asked for it.
struct Arguments {
    QString command;
    QStringList files;  // the book, then OUT for resave, thumbnail and export
    std::int32_t page = 0;
    bool pageGiven = false;  // text: one page rather than the whole book
    std::int64_t scroll = 0;
    redadar::view::ViewMeasures measures;
    QString output;  // render's -o
    int size = 256;  // thumbnail's --size
};

struct HelpWanted {};
struct VersionWanted {};

struct UsageError {
    QString reason;
};

std::variant<Arguments, HelpWanted, VersionWanted, UsageError>
parseArguments(const QStringList& args);

// The usage text, one line per subcommand.
QString usageText();

}  // namespace fln
