// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Watches of the same file share the instance's one mark for it, so the marks are
// counted, and an event read for a mark is handed to every watch on it. One lock
// guards the instance, the counts and the watches' flags.
#include "changewatch.h"

#include <algorithm>
#include <mutex>
#include <string>
#include <vector>

#include <sys/inotify.h>
#include <unistd.h>

namespace redadar {

namespace {

class Watches {
public:
    static Watches& process()
    {
        static Watches* watches = new Watches;  // never closed: that is the wait it saves
        return *watches;
    }

    // The mark for the file open as fd, the watch's flag among its watchers; -1 where
    // the system cannot watch.
    int add(int fd, bool* flag)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (!ready())
            return -1;
        // The descriptor's own file, through its link in /proc: the name may already
        // lead to another one.
        const std::string self = "/proc/self/fd/" + std::to_string(fd);
        const int mark = ::inotify_add_watch(inotify_, self.c_str(), IN_MODIFY);
        if (mark < 0)
            return -1;
        // What was queued before belongs to the watches there were.
        drain();
        watchers_.push_back({mark, flag});
        return mark;
    }

    void remove(int mark, bool* flag)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (owner_ != ::getpid())
            return;
        std::erase_if(watchers_, [&](const Watcher& w) { return w.flag == flag; });
        const bool shared = std::any_of(watchers_.begin(), watchers_.end(),
                                        [&](const Watcher& w) { return w.mark == mark; });
        if (!shared)
            ::inotify_rm_watch(inotify_, mark);
    }

    // Reads what the kernel has queued into the watches' flags; flag's value after.
    bool poll(const bool* flag)
    {
        const std::lock_guard<std::mutex> guard(lock_);
        if (owner_ == ::getpid())
            drain();
        return *flag;
    }

private:
    struct Watcher {
        int mark;
        bool* flag;
    };

    // (Re)opens the instance where this process has none of its own: a forked child
    // would share its parent's queue.
    bool ready()
    {
        if (inotify_ >= 0 && owner_ == ::getpid())
            return true;
        watchers_.clear();
        inotify_ = ::inotify_init1(IN_NONBLOCK | IN_CLOEXEC);
        owner_ = ::getpid();
        return inotify_ >= 0;
    }

    void drain()
    {
        alignas(inotify_event) char events[4096];
        for (;;) {
            const ssize_t n = ::read(inotify_, events, sizeof events);
            if (n <= 0)
                return;
            for (ssize_t at = 0; at < n;) {
                const auto* e = reinterpret_cast<const inotify_event*>(events + at);
                // Only modifications are asked for; an overflowed queue may have lost
                // any watch's, and the removal of a mark concerns no watch left on it.
                for (Watcher& w : watchers_)
                    if ((e->mask & IN_Q_OVERFLOW) || (w.mark == e->wd && !(e->mask & IN_IGNORED)))
                        *w.flag = true;
                at += static_cast<ssize_t>(sizeof(inotify_event) + e->len);
            }
        }
    }

    std::mutex lock_;
    int inotify_ = -1;
    pid_t owner_ = 0;
    std::vector<Watcher> watchers_;
};

}  // namespace

ChangeWatch::ChangeWatch(int fd)
    : mark_(Watches::process().add(fd, &changed_))
{}

ChangeWatch::~ChangeWatch()
{
    if (mark_ >= 0)
        Watches::process().remove(mark_, &changed_);
}

bool ChangeWatch::changed()
{
    if (mark_ < 0)
        return false;
    return Watches::process().poll(&changed_);
}

}  // namespace redadar
