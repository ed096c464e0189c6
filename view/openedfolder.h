// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstddef>
#include <string>

struct open_how;

namespace redadar::view {

// A book's folder, opened once, beneath which its pictures are opened: no component of
// a picture's name can lead out of it, even while the folder changes, whether by "..",
// an absolute link or a subfolder swapped for a link to elsewhere.
class OpenedFolder {
public:
    explicit OpenedFolder(const std::string& path);
    ~OpenedFolder();
    OpenedFolder(const OpenedFolder&) = delete;
    OpenedFolder& operator=(const OpenedFolder&) = delete;

    bool isOpen() const { return fd_ >= 0; }
    // A descriptor of the regular file at inside ('/' between folders, no link on the
    // way), opened for reading without blocking; -1 when it cannot be opened beneath the
    // folder or is no regular file. The caller closes it.
    int openFile(const std::string& inside) const;

private:
    int fd_ = -1;
};

// The kernel's openat2, which a test may replace with one that fails as an older
// kernel's does (ENOSYS), so that the walk of the components with O_NOFOLLOW serves.
using Openat2Call = long (*)(int dirfd, const char* path, open_how* how, std::size_t size);
Openat2Call setOpenat2Call(Openat2Call call);
long systemOpenat2(int dirfd, const char* path, open_how* how, std::size_t size);

}  // namespace redadar::view
