// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QString>

#include <span>
#include <vector>

#include "arguments.h"

namespace fln {

// An option a subcommand takes; a required one is shown without brackets.
struct OptionUse {
    const char* name;
    bool required = false;
};

// One row per subcommand: the parser, the usage texts and the dispatch all read it.
struct Subcommand {
    const char* name;
    // The files it takes, in order; a last word ending in "..." stands for one or more.
    const char* operands;
    std::vector<OptionUse> options;
    const char* synopsis;
    // Exit codes: 0 done, 1 a refused or unwritable file (or, for check, problems found).
    int (*run)(const Arguments& arguments);
};

std::span<const Subcommand> subcommands();

}  // namespace fln
