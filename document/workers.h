// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstddef>
#include <functional>

namespace redadar {

// How many threads a pass over units of work is worth: one per unitsEach, at most the
// machine's cores and at most eight; one where the work is small.
int workersFor(std::size_t units, std::size_t unitsEach);

// Runs part(0) .. part(parts - 1), each on its own thread but the first, which runs on
// the caller's; every thread is joined before it returns.
void runParts(int parts, const std::function<void(int)>& part);

}  // namespace redadar
