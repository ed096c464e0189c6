// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include "arguments.h"

namespace fln {

// fln info BOOK...: each book's head, the pages it has, its segments and its size, one
// "Key: value" a line (a "File:" line first and an empty line between books when there
// are several), or with --json the same as a JSON object (an array of them for several).
int infoCommand(const Arguments& arguments);

}  // namespace fln
