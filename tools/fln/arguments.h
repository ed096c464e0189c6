// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QString>
#include <QStringList>

#include <cstdint>
#include <variant>

#include "view/layout.h"

namespace fln {

struct Subcommand;

// One call of the tool, as the command line asked for it.
struct Arguments {
    const Subcommand* subcommand = nullptr;
    QString command;
    QStringList files;  // the book(s), then OUT for resave, thumbnail and export
    std::int32_t page = 0;
    bool pageGiven = false;  // text: one page rather than the whole book
    std::int64_t scroll = 0;
    redadar::view::ViewMeasures measures;
    QString output;  // render's -o
    QStringList outputs;  // every file the call writes, among files and option values
    int size = 256;  // thumbnail's --size
    bool json = false;  // info's --json
    bool tagStyles = false;  // export's --tag-styles
};

// Help for the whole tool (subcommand null) or for one subcommand.
struct HelpWanted {
    const Subcommand* subcommand = nullptr;
};
struct VersionWanted {};

struct UsageError {
    QString reason;
    const Subcommand* subcommand = nullptr;  // whose usage to show, null for the tool's
};

std::variant<Arguments, HelpWanted, VersionWanted, UsageError>
parseArguments(const QStringList& args);

// The usage of every subcommand, as --help prints it.
QString usageText();

// One subcommand's usage line, what it does and its options with their defaults.
QString usageText(const Subcommand& subcommand);

}  // namespace fln
