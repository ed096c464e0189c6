// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <atomic>
#include <cstddef>
#include <exception>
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
    // first, where given, runs on the caller's thread before it takes a part, while the
    // pool's threads take them: work that must stay on the caller's thread, done beside.
    void runParts(int threads, int parts, const std::function<void(int)>& part,
                  const std::function<void()>& first = {});

    // The threads kept now.
    int threads() const;
    // Ends the threads kept, which must be idle, and starts any later ones through start
    // (for tests: a system that refuses threads).
    void restart(StartThread start);
    // Ends the threads kept, which must be idle; later work starts new ones. A program
    // calls it before its application object goes: a thread that drew text holds font
    // caches that the toolkit frees as the thread ends, but only while it still exists.
    void endThreads();

private:
    struct State;
    void serve();
    std::unique_ptr<State> state_;
};

// One task run beside the caller's own work: on a thread of the pool where one takes it
// up, else on the caller's thread when it asks for the outcome. It runs at most once.
class TaskAside {
public:
    // aside false: the task waits for finish() and runs there.
    explicit TaskAside(std::function<void()> task, bool aside = true,
                       WorkerPool& pool = WorkerPool::shared());
    // Waits for a thread that began the task; one not begun by then never runs.
    ~TaskAside();
    TaskAside(const TaskAside&) = delete;
    TaskAside& operator=(const TaskAside&) = delete;

    // Runs the task here if no thread has begun it, else waits for it to return; then
    // rethrows what it threw.
    void finish();

private:
    void run();
    std::function<void()> task_;
    std::atomic<bool> begun_{false};
    std::exception_ptr failure_;  // written by whoever runs the task, read after the wait
    std::unique_ptr<WorkerPool::Helpers> helper_;
};

// WorkerPool::shared().runParts.
void runParts(int threads, int parts, const std::function<void(int)>& part,
              const std::function<void()>& first = {});

}  // namespace redadar
