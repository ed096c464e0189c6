// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "document/workers.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <dirent.h>
#include <mutex>
#include <set>
#include <stdexcept>
#include <system_error>
#include <thread>
#include <vector>

namespace redadar {
namespace {

// One pass: every part run exactly once, on at most the threads asked for, the caller's
// among them, and all of it done when runParts returns.
std::set<std::thread::id> checkPass(int threads, int parts, WorkerPool& pool = WorkerPool::shared())
{
    std::vector<std::atomic<int>> runs(static_cast<std::size_t>(parts));
    std::mutex lock;
    std::set<std::thread::id> seen;
    pool.runParts(threads, parts, [&](int p) {
        runs[static_cast<std::size_t>(p)].fetch_add(1);
        const std::lock_guard<std::mutex> guard(lock);
        seen.insert(std::this_thread::get_id());
    });
    for (int p = 0; p < parts; ++p)
        EXPECT_EQ(runs[static_cast<std::size_t>(p)].load(), 1) << "part " << p;
    EXPECT_LE(seen.size(), static_cast<std::size_t>(std::max(1, threads)));
    return seen;
}

// The threads of this process now.
int processThreads()
{
    int n = 0;
    if (DIR* d = opendir("/proc/self/task")) {
        while (const dirent* e = readdir(d))
            n += e->d_name[0] != '.';
        closedir(d);
    }
    return n;
}

// Starts up to allowed threads, then fails as a system out of threads does.
WorkerPool::StartThread startingAtMost(int allowed, std::atomic<int>& asked)
{
    return [allowed, &asked](std::function<void()> run) {
        if (asked.fetch_add(1) >= allowed)
            throw std::system_error(std::make_error_code(std::errc::resource_unavailable_try_again));
        return std::thread(std::move(run));
    };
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
    // They share the kept threads; none waits on another.
    std::vector<std::jthread> callers;
    callers.reserve(4);
    for (int c = 0; c < 4; ++c)
        callers.emplace_back([] {
            for (int round = 0; round < 50; ++round)
                checkPass(4, 64);
        });
}

TEST(Workers, ThreadsAreKeptBetweenPassesAndEndWithTheirPool)
{
#if defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "ThreadSanitizer starts a thread of its own when it chooses";
#endif
    const int before = processThreads();
    {
        WorkerPool pool;
        for (int round = 0; round < 20; ++round)
            checkPass(8, 64, pool);
        // Never more than the cap, however many passes asked.
        EXPECT_GE(pool.threads(), 1);
        EXPECT_LE(pool.threads(), kMaxWorkers - 1);
        EXPECT_EQ(processThreads(), before + pool.threads());
    }
    EXPECT_EQ(processThreads(), before);
}

TEST(Workers, WhereThreadsCannotBeStartedThePassRunsOnFewer)
{
    const auto caller = std::this_thread::get_id();
    for (const int allowed : {0, 1, 2}) {
        SCOPED_TRACE(allowed);
        std::atomic<int> asked{0};
        WorkerPool pool(startingAtMost(allowed, asked));
        for (int round = 0; round < 5; ++round) {
            const std::set<std::thread::id> seen = checkPass(8, 200, pool);
            EXPECT_LE(seen.size(), std::size_t(allowed + 1));
        }
        EXPECT_EQ(pool.threads(), allowed);
        EXPECT_GT(asked.load(), allowed);
        if (allowed == 0) {
            EXPECT_EQ(checkPass(8, 3, pool), std::set<std::thread::id>{caller});
        }
    }
}

TEST(Workers, HelpersNoThreadTookAreWithdrawn)
{
    // No thread to be had: the task never runs, and waiting for it does not hang.
    std::atomic<int> asked{0};
    WorkerPool pool(startingAtMost(0, asked));
    std::atomic<int> ran{0};
    {
        WorkerPool::Helpers helpers(pool, 7, [&] { ran.fetch_add(1); });
        helpers.wait();
    }
    EXPECT_EQ(ran.load(), 0);
    // Lent threads run the task once each, beside the caller, and every one begun has
    // returned once the helpers are waited for.
    WorkerPool lending;
    std::atomic<int> begun{0};
    std::atomic<int> ended{0};
    std::atomic<bool> go{false};
    {
        WorkerPool::Helpers helpers(lending, 3, [&] {
            begun.fetch_add(1);
            go.wait(false);
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
            ended.fetch_add(1);
        });
        while (begun.load() == 0)
            std::this_thread::yield();
        go = true;
        go.notify_all();
    }
    EXPECT_EQ(ended.load(), begun.load());
    EXPECT_LE(begun.load(), 3);
}

TEST(Workers, APartThatThrowsReachesTheCallerAndThePoolGoesOn)
{
    WorkerPool pool;
    for (const int failing : {0, 5, 63}) {
        EXPECT_THROW(pool.runParts(8, 64,
                                   [&](int p) {
                                       if (p == failing)
                                           throw std::runtime_error("part");
                                   }),
                     std::runtime_error);
        checkPass(8, 64, pool);
    }
}

TEST(Workers, WorkFirstRunsOnTheCallerBesideTheParts)
{
    const auto caller = std::this_thread::get_id();
    WorkerPool pool;
    for (const int threads : {1, 2, 8}) {
        SCOPED_TRACE(threads);
        std::atomic<int> firsts{0};
        std::atomic<int> partsBefore{-1};  // parts the caller had taken when first ran
        std::thread::id ranOn;
        std::mutex lock;
        std::set<std::thread::id> seen;
        std::vector<std::atomic<int>> runs(64);
        std::atomic<int> byCaller{0};
        pool.runParts(
            threads, 64,
            [&](int p) {
                runs[std::size_t(p)].fetch_add(1);
                if (std::this_thread::get_id() == caller)
                    byCaller.fetch_add(1);
                const std::lock_guard<std::mutex> guard(lock);
                seen.insert(std::this_thread::get_id());
            },
            [&] {
                firsts.fetch_add(1);
                ranOn = std::this_thread::get_id();
                partsBefore = byCaller.load();
            });
        EXPECT_EQ(firsts.load(), 1);
        EXPECT_EQ(ranOn, caller);
        EXPECT_EQ(partsBefore.load(), 0);
        for (const auto& r : runs)
            EXPECT_EQ(r.load(), 1);
        EXPECT_LE(seen.size(), std::size_t(threads));
    }
    // What it throws reaches the caller once the parts begun are done; the pool goes on.
    EXPECT_THROW(pool.runParts(
                     8, 64, [](int) {}, [] { throw std::runtime_error("first"); }),
                 std::runtime_error);
    EXPECT_THROW(pool.runParts(
                     1, 4, [](int) {}, [] { throw std::runtime_error("first"); }),
                 std::runtime_error);
    checkPass(8, 64, pool);
}

TEST(Workers, ATaskAsideRunsOnceAndItsOutcomeIsTheCallersOnceFinished)
{
    const auto caller = std::this_thread::get_id();
    std::atomic<int> asked{0};
    WorkerPool none(startingAtMost(0, asked));
    WorkerPool lending;
    const struct {
        const char* name;
        WorkerPool& pool;
        bool aside;
        bool onCaller;  // whether it must have run on the caller's thread
    } cases[] = {
        {"aside", lending, true, false},
        {"kept for finish", lending, false, true},
        {"no thread to be had", none, true, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        for (int round = 0; round < 20; ++round) {
            std::atomic<int> runs{0};
            std::thread::id ran;
            std::vector<int> made;  // written by the task, read by the caller after finish
            TaskAside task(
                [&] {
                    runs.fetch_add(1);
                    ran = std::this_thread::get_id();
                    made.assign(1000, round);
                },
                c.aside, c.pool);
            task.finish();
            task.finish();  // a second time changes nothing
            EXPECT_EQ(runs.load(), 1);
            EXPECT_EQ(made, std::vector<int>(1000, round));
            if (c.onCaller) {
                EXPECT_EQ(ran, caller);
            }
        }
    }
    // Left to itself for long enough, a lent thread takes it up.
    std::atomic<bool> begun{false};
    std::thread::id where;
    TaskAside alone(
        [&] {
            where = std::this_thread::get_id();
            begun = true;
        },
        true, lending);
    for (int waited = 0; !begun && waited < 10000; ++waited)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    alone.finish();
    EXPECT_NE(where, caller);
    // What the task threw reaches the caller, wherever it ran.
    for (const bool aside : {true, false}) {
        TaskAside failing([] { throw std::runtime_error("aside"); }, aside, lending);
        EXPECT_THROW(failing.finish(), std::runtime_error);
    }
    // One never finished: not begun, it never runs.
    std::atomic<int> runs{0};
    { TaskAside dropped([&] { runs.fetch_add(1); }, true, none); }
    EXPECT_EQ(runs.load(), 0);
}

}  // namespace
}  // namespace redadar
