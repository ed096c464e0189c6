// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <sys/types.h>

#include <string>
#include <string_view>

namespace redadar {

// The system calls a replacement goes through, so that a test can make any write,
// flush, close or change of mode or owner fail or be interrupted, or stop the process
// at the rename.
struct SaveCalls {
    ssize_t (*write)(int fd, const void* data, size_t size);
    int (*fsync)(int fd);
    int (*close)(int fd);
    int (*fchmod)(int fd, mode_t mode);
    int (*fchown)(int fd, uid_t owner, gid_t group);
    bool anonymousTemporaries;  // try O_TMPFILE before a named temporary
    void (*beforeRename)();     // null, or called just before the final rename
};

// Replaces the calls in use, returning the ones it replaced.
SaveCalls setSaveCalls(const SaveCalls& calls);
SaveCalls systemSaveCalls();

// What a symbolic link at the path to replace stands for.
enum class LinkAtPath {
    Follow,   // the file it points to is replaced, and the link stays a link (the editor)
    Replace,  // the link itself gives way to the new file (fln's outputs)
};

// Replaces the file at path (for a link, as links says) with bytes, or
// leaves it exactly as it was: every write, the flush and the close are checked before
// the new file takes its place. A replaced file keeps its mode, and its owner and group
// where the process may set them; a file system that keeps neither is no error, any
// other failure to keep them is. A call interrupted by a signal is made again (close
// excepted: the descriptor is gone whatever it says). Returns 0 or the errno of the
// step that failed.
int replaceFile(const std::string& path, std::string_view bytes,
                LinkAtPath links = LinkAtPath::Follow);

// The prefix of the hidden temporaries a save of path may leave when it is killed at
// the wrong moment: "." + the file's name + ".redadar-save-", in the same folder.
std::string temporaryPrefix(const std::string& path);

// Removes the temporaries of earlier saves of path whose writer is gone: ours by name
// and owner, unlocked, and untouched for staleAfterSeconds. Returns how many it removed.
int removeStaleTemporaries(const std::string& path, int staleAfterSeconds = 60);

}  // namespace redadar
