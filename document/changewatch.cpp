// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "changewatch.h"

#include <string>

#include <sys/inotify.h>
#include <unistd.h>

namespace redadar {

ChangeWatch::ChangeWatch(int fd)
    : inotify_(::inotify_init1(IN_NONBLOCK | IN_CLOEXEC))
{
    if (inotify_ < 0)
        return;
    // The descriptor's own file, through its link in /proc: the name may already lead
    // to another one.
    const std::string self = "/proc/self/fd/" + std::to_string(fd);
    if (::inotify_add_watch(inotify_, self.c_str(), IN_MODIFY) < 0) {
        ::close(inotify_);
        inotify_ = -1;
    }
}

ChangeWatch::~ChangeWatch()
{
    if (inotify_ >= 0)
        ::close(inotify_);
}

bool ChangeWatch::changed()
{
    if (changed_ || inotify_ < 0)
        return changed_;
    alignas(inotify_event) char events[4096];
    const ssize_t n = ::read(inotify_, events, sizeof events);
    // Any event is a modification: it is the only kind asked for. An overflowed
    // queue says so too.
    changed_ = n > 0;
    return changed_;
}

}  // namespace redadar
