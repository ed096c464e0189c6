// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

namespace redadar {

// Notices a write to an open file from the moment it is made, whatever the file
// system's clock says: a book rewritten in place within one tick of the clock keeps
// its size and modification time, so comparing those alone cannot tell. Where the
// system cannot watch (no inotify, its limits reached), changed() is always false and
// the caller's own checks are all there is.
//
// Every watch is a mark on one inotify instance kept for the process: closing an
// instance waits in the kernel for several milliseconds, removing a mark does not.
class ChangeWatch {
public:
    explicit ChangeWatch(int fd);
    ~ChangeWatch();
    ChangeWatch(const ChangeWatch&) = delete;
    ChangeWatch& operator=(const ChangeWatch&) = delete;

    // Whether the file was written or truncated since the watch began.
    bool changed();

private:
    int mark_ = -1;  // the instance's watch descriptor; -1 where none
    bool changed_ = false;
};

}  // namespace redadar
