// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The pool's threads wait on one condition for seats: a Helpers offers some, each thread
// that finds one runs the task and comes back for more. One lock guards the list of
// offers, the seats and tasks running of each, the threads and the count of those not
// inside a task; a thread is started only where that count is short of the seats on offer.
#include "workers.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace redadar {

struct WorkerPool::State {
    StartThread start;
    mutable std::mutex lock;
    std::condition_variable wake;   // for the threads: a seat is offered, or the end
    std::condition_variable quiet;  // for the callers: a task has returned
    std::vector<Helpers*> offers;   // those with seats left, oldest first
    std::vector<std::thread> threads;
    int idle = 0;  // threads not inside a task
    bool ending = false;
    pid_t owner = ::getpid();
};

namespace {

std::thread startStdThread(std::function<void()> run)
{
    return std::thread(std::move(run));
}

}  // namespace

WorkerPool::WorkerPool(StartThread start)
    : state_(std::make_unique<State>())
{
    state_->start = start ? std::move(start) : StartThread(startStdThread);
    state_->threads.reserve(kMaxWorkers - 1);
}

WorkerPool::~WorkerPool()
{
    endThreads();
}

WorkerPool& WorkerPool::shared()
{
    static WorkerPool pool;
    return pool;
}

int WorkerPool::threads() const
{
    const std::lock_guard<std::mutex> guard(state_->lock);
    return static_cast<int>(state_->threads.size());
}

void WorkerPool::restart(StartThread start)
{
    endThreads();
    const std::lock_guard<std::mutex> guard(state_->lock);
    state_->start = start ? std::move(start) : StartThread(startStdThread);
}

void WorkerPool::endThreads()
{
    State& s = *state_;
    std::vector<std::thread> threads;
    {
        const std::lock_guard<std::mutex> guard(s.lock);
        s.ending = true;
        threads.swap(s.threads);
        s.idle = 0;
    }
    s.wake.notify_all();
    // A forked child has the parent's thread handles but none of its threads.
    const bool forked = ::getpid() != s.owner;
    for (std::thread& t : threads) {
        if (forked)
            t.detach();
        else
            t.join();
    }
    const std::lock_guard<std::mutex> guard(s.lock);
    s.ending = false;
    s.threads.reserve(kMaxWorkers - 1);
}

void WorkerPool::serve()
{
    State& s = *state_;
    std::unique_lock<std::mutex> guard(s.lock);
    for (;;) {
        s.wake.wait(guard, [&] { return s.ending || !s.offers.empty(); });
        if (s.ending)
            return;
        Helpers* h = s.offers.front();
        if (--h->seats_ == 0)
            s.offers.erase(s.offers.begin());
        ++h->running_;
        --s.idle;
        guard.unlock();
        h->task_();
        guard.lock();
        ++s.idle;
        if (--h->running_ == 0)
            s.quiet.notify_all();
    }
}

WorkerPool::Helpers::Helpers(WorkerPool& pool, int count, std::function<void()> task)
    : pool_(pool)
    , task_(std::move(task))
    , seats_(std::max(0, count))
{
    if (seats_ == 0)
        return;
    State& s = *pool.state_;
    {
        const std::lock_guard<std::mutex> guard(s.lock);
        if (::getpid() != s.owner) {
            // A forked child has the parent's thread handles but none of its threads.
            for (std::thread& t : s.threads)
                t.detach();
            s.threads.clear();
            s.offers.clear();
            s.idle = 0;
            s.owner = ::getpid();
        }
        s.offers.push_back(this);
        int offered = 0;
        for (const Helpers* h : s.offers)
            offered += h->seats_;
        while (s.idle < offered && s.threads.size() < std::size_t(kMaxWorkers - 1)) {
            try {
                s.threads.push_back(s.start([&pool] { pool.serve(); }));
            } catch (const std::exception&) {
                // No thread to be had (std::system_error, or no memory for one): the
                // seats stay for the threads there are, or are withdrawn by wait().
                break;
            }
            ++s.idle;
        }
    }
    s.wake.notify_all();
}

WorkerPool::Helpers::~Helpers()
{
    wait();
}

void WorkerPool::Helpers::wait()
{
    if (waited_)
        return;
    State& s = *pool_.state_;
    std::unique_lock<std::mutex> guard(s.lock);
    if (seats_ > 0) {
        seats_ = 0;
        s.offers.erase(std::find(s.offers.begin(), s.offers.end(), this));
    }
    s.quiet.wait(guard, [&] { return running_ == 0; });
    waited_ = true;
}

void WorkerPool::runParts(int threads, int parts, const std::function<void(int)>& part,
                          const std::function<void()>& first)
{
    threads = std::min({threads, parts, kMaxWorkers});
    if (threads <= 1) {
        if (first)
            first();
        for (int p = 0; p < parts; ++p)
            part(p);
        return;
    }
    std::atomic<int> next{0};
    std::mutex failing;
    std::exception_ptr failure;
    // Takes parts until none is left; a part that throws ends the taking, and the first
    // exception is the pass's.
    auto take = [&] {
        try {
            for (int p; (p = next.fetch_add(1, std::memory_order_relaxed)) < parts;)
                part(p);
        } catch (...) {
            next.store(parts, std::memory_order_relaxed);
            const std::lock_guard<std::mutex> guard(failing);
            if (!failure)
                failure = std::current_exception();
        }
    };
    {
        Helpers helpers(*this, threads - 1, take);
        if (first) {
            try {
                first();
            } catch (...) {
                next.store(parts, std::memory_order_relaxed);
                const std::lock_guard<std::mutex> guard(failing);
                if (!failure)
                    failure = std::current_exception();
            }
        }
        take();
    }
    if (failure)
        std::rethrow_exception(failure);
}

TaskAside::TaskAside(std::function<void()> task, bool aside, WorkerPool& pool)
    : task_(std::move(task))
{
    if (aside)
        helper_ = std::make_unique<WorkerPool::Helpers>(pool, 1, [this] { run(); });
}

TaskAside::~TaskAside() = default;

void TaskAside::run()
{
    // Whoever comes first runs it: a lent thread, or finish() where none has begun.
    if (begun_.exchange(true))
        return;
    try {
        task_();
    } catch (...) {
        failure_ = std::current_exception();
    }
}

void TaskAside::finish()
{
    if (helper_)
        helper_->wait();
    run();
    if (failure_)
        std::rethrow_exception(failure_);
}

int workersFor(std::size_t units, std::size_t unitsEach)
{
    // Asked once: the C library reads a file of the system's for it on every call, and a
    // page's layout asks.
    static const std::size_t cores = std::max(1u, std::thread::hardware_concurrency());
    const std::size_t wanted = unitsEach == 0 ? 1 : units / unitsEach;
    return static_cast<int>(
        std::clamp<std::size_t>(wanted, 1, std::min<std::size_t>(cores, kMaxWorkers)));
}

void runParts(int threads, int parts, const std::function<void(int)>& part,
              const std::function<void()>& first)
{
    WorkerPool::shared().runParts(threads, parts, part, first);
}

}  // namespace redadar
