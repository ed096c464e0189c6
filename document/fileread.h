// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstdint>

namespace redadar {

// A file descriptor closed with its owner.
class FileHandle {
public:
    explicit FileHandle(int fd)
        : fd_(fd)
    {}
    ~FileHandle();
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Reads count bytes at offset unless the file ends first; -1 on an error (errno set).
std::int64_t readAt(int fd, unsigned char* into, std::int64_t count, std::int64_t offset);

}  // namespace redadar
