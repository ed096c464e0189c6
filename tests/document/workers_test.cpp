// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "document/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <set>
#include <thread>
#include <vector>

namespace redadar {
namespace {

// One pass: every part run exactly once, on at most the threads asked for, the caller's
// among them, and all of it done when runParts returns.
void checkPass(int threads, int parts)
{
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
    std::mutex lock;
    std::set<std::thread::id> seen;
    runParts(threads, parts, [&](int p) {
        runs[static_cast<std::size_t>(p)].fetch_add(1);
        const std::lock_guard<std::mutex> guard(lock);
        seen.insert(std::this_thread::get_id());
    });
    for (int p = 0; p < parts; ++p)
        ASSERT_EQ(runs[static_cast<std::size_t>(p)].load(), 1) << "part " << p;
    EXPECT_LE(seen.size(), static_cast<std::size_t>(std::max(1, threads)));
}

TEST(Workers, EveryPartRunsOnceOnAtMostTheThreadsAskedFor)
{
    for (const int threads : {0, 1, 2, 3, 8})
        for (const int parts : {0, 1, 2, 7, 32, 200})
            checkPass(threads, parts);
    // The caller takes part too: a pass of one part runs on it.
    std::thread::id ran;
    runParts(8, 1, [&](int) { ran = std::this_thread::get_id(); });
    EXPECT_EQ(ran, std::this_thread::get_id());
}

TEST(Workers, PassesFromSeveralThreadsAtOnceEachRunWhole)
{
    // One has the kept threads, the others start their own; none waits on another.
    std::vector<std::jthread> callers;
    callers.reserve(4);
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([] {
            for (int round = 0; round < 50; ++round)
                checkPass(4, 64);
        });
}

}  // namespace
}  // namespace redadar
