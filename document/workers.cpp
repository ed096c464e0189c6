// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

namespace redadar {

namespace {

// Takes parts until none is left.
void takeParts(std::atomic<int>& next, int parts, const std::function<void(int)>& part)
{
    for (int p; (p = next.fetch_add(1, std::memory_order_relaxed)) < parts;)
        part(p);
}

// Threads kept for the life of the process: a page's layout asks for them on every turn
// onto a large page, and starting them afresh costs about a tenth of such a pass. One
// pass at a time; they are never stopped, and a process that forks loses them, which
// costs only speed since the caller takes every part no other thread took.
class Pool {
public:
    static Pool& instance()
    {
        static Pool* pool = new Pool;  // never destroyed: its threads may outlive main
        return *pool;
    }

    // False, doing nothing, where another pass has the pool.
    bool run(int threads, int parts, const std::function<void(int)>& part)
    {
        const std::unique_lock<std::mutex> pass(passing_, std::try_to_lock);
        if (!pass.owns_lock())
            return false;
        {
            const std::lock_guard<std::mutex> guard(lock_);
            for (; started_ < threads - 1; ++started_)
                std::thread([this] { serve(); }).detach();
            part_ = &part;
            parts_ = parts;
            seats_ = threads - 1;
            next_.store(0, std::memory_order_relaxed);
            ++generation_;
        }
        wake_.notify_all();
        takeParts(next_, parts, part);
        std::unique_lock<std::mutex> guard(lock_);
        // Once no helper is inside the pass, every part it took is done.
        quiet_.wait(guard, [this] { return working_ == 0; });
        seats_ = 0;
        part_ = nullptr;
        return true;
    }

private:
    void serve()
    {
        std::uint64_t seen = 0;
        std::unique_lock<std::mutex> guard(lock_);
        for (;;) {
            wake_.wait(guard, [&] { return generation_ != seen; });
            seen = generation_;
            if (seats_ == 0)
                continue;
            --seats_;
            ++working_;
            const std::function<void(int)>& part = *part_;
            const int parts = parts_;
            guard.unlock();
            takeParts(next_, parts, part);
            guard.lock();
            if (--working_ == 0)
                quiet_.notify_all();
        }
    }

    std::mutex passing_;  // held through a pass
    std::mutex lock_;     // guards what follows
    std::condition_variable wake_;
    std::condition_variable quiet_;
    std::uint64_t generation_ = 0;
    const std::function<void(int)>* part_ = nullptr;
    int parts_ = 0;
    int seats_ = 0;    // helpers that may still join the pass
    int working_ = 0;  // helpers inside it
    int started_ = 0;
    std::atomic<int> next_{0};
};

}  // namespace

int workersFor(std::size_t units, std::size_t unitsEach)
{
    const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t wanted = unitsEach == 0 ? 1 : units / unitsEach;
    return static_cast<int>(std::clamp<std::size_t>(wanted, 1, std::min<std::size_t>(cores, 8)));
}

void runParts(int threads, int parts, const std::function<void(int)>& part)
{
    threads = std::min(threads, parts);
    if (threads <= 1) {
        for (int p = 0; p < parts; ++p)
            part(p);
        return;
    }
    if (Pool::instance().run(threads, parts, part))
        return;
    // Another pass has the pool: threads of this pass's own.
    std::atomic<int> next{0};
    std::vector<std::jthread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back([&] { takeParts(next, parts, part); });
    takeParts(next, parts, part);
}

}  // namespace redadar
