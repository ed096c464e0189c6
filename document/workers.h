// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <thread>

namespace redadar {

// The most threads one piece of work runs on, the caller's among them; the pool keeps
// one fewer.
inline constexpr int kMaxWorkers = 8;

// How many threads a pass over units of work is worth: one per unitsEach, at most the
// machine's cores and at most kMaxWorkers; one where the work is small.
int workersFor(std::size_t units, std::size_t unitsEach);

// Every worker thread of the program: kept from one open or layout pass to the next
// (starting them afresh costs a tenth of a large page's layout), at most kMaxWorkers - 1
// of them, shared by whoever asks at the time, and ended and joined when the pool is.
// Work is lent threads, never promised them: where the pool's threads are busy or no
// new thread can be started, the work runs on fewer, down to its caller alone.
class WorkerPool {
public:
    // How a thread is started; throws std::system_error where the system has none to give.
    using StartThread = std::function<std::thread(std::function<void()>)>;

    explicit WorkerPool(StartThread start = {});
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // The program's pool, ended at exit.
    static WorkerPool& shared();

    // Up to count of the pool's threads, each running task once beside the caller. Seats no
    // thread has taken by wait() are withdrawn, so a task may run on none of them, and
    // the caller must not wait on a task to begin. The task must not throw.
    class Helpers {
    public:
        Helpers(WorkerPool& pool, int count, std::function<void()> task);
        ~Helpers();  // wait()
        Helpers(const Helpers&) = delete;
        Helpers& operator=(const Helpers&) = delete;

        // Withdraws the seats not taken and waits for the tasks begun to return.
        void wait();

    private:
        friend class WorkerPool;
        WorkerPool& pool_;
        std::function<void()> task_;
        int seats_;        // threads that may still begin task_ (guarded by the pool's lock)
        int running_ = 0;  // threads inside task_ (guarded by the pool's lock)
        bool waited_ = false;
    };

    // Runs part(0) .. part(parts - 1) on up to threads threads, the caller's among them,
    // each thread taking the next part not yet taken; every part is done before it returns.
    void runParts(int threads, int parts, const std::function<void(int)>& part);

    // The threads kept now.
    int threads() const;
    // Ends the threads kept, which must be idle, and starts any later ones through start
    // (for tests: a system that refuses threads).
    void restart(StartThread start);

private:
    struct State;
    void serve();
    void endThreads();
    std::unique_ptr<State> state_;
};

// WorkerPool::shared().runParts.
void runParts(int threads, int parts, const std::function<void(int)>& part);

}  // namespace redadar
