// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstddef>
#include <functional>

namespace redadar {

// How many threads a pass over units of work is worth: one per unitsEach, at most the
// machine's cores and at most eight; one where the work is small.
int workersFor(std::size_t units, std::size_t unitsEach);

// Runs part(0) .. part(parts - 1) on up to threads threads, the caller's among them,
// each thread taking the next part not yet taken; every part is done before it returns.
// The other threads are kept from one pass to the next.
void runParts(int threads, int parts, const std::function<void(int)>& part);

}  // namespace redadar
