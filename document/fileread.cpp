// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "fileread.h"

#include <cerrno>
#include <cstddef>

#include <unistd.h>

namespace redadar {

// Closes a descriptor with its owner and reads byte ranges at explicit offsets, so the
// descriptor's own file position is neither used nor moved.
FileHandle::~FileHandle()
{
    if (fd_ >= 0)
        ::close(fd_);
}

std::int64_t readAt(int fd, unsigned char* into, std::int64_t count, std::int64_t offset)
{
    std::int64_t got = 0;
    while (got < count) {
        const ssize_t n =
            ::pread(fd, into + got, static_cast<std::size_t>(count - got), offset + got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            // Bytes already read are not reported: a failure midway gives -1, not a short count.
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

}  // namespace redadar
