// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include "arguments.h"

namespace fln {

// Exit codes: 0 done, 1 a refused or unwritable file (or, for check, problems found).
int runCommand(const Arguments& arguments);

}  // namespace fln
