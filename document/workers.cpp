// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "workers.h"

#include <algorithm>
#include <thread>
#include <vector>

namespace redadar {

int workersFor(std::size_t units, std::size_t unitsEach)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t wanted = unitsEach == 0 ? 1 : units / unitsEach;
    return static_cast<int>(std::clamp<std::size_t>(wanted, 1, std::min<std::size_t>(cores, 8)));
}

void runParts(int parts, const std::function<void(int)>& part)
{
    std::vector<std::jthread> helpers;
    for (int i = 1; i < parts; ++i)
        helpers.emplace_back(part, i);
    if (parts > 0)
        part(0);
}

}  // namespace redadar
