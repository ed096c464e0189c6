// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "view/openedfolder.h"

#include <linux/openat2.h>

#include <cerrno>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace redadar::view {

namespace {

constexpr int kFileFlags = O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY;

Openat2Call& openat2Call()
{
    static Openat2Call call = systemOpenat2;
    return call;
}

// Closes every descriptor of a walk however it ends.
struct Descriptors {
    std::vector<int> fds;
    ~Descriptors()
    {
        for (const int fd : fds)
            ::close(fd);
    }
};

// Where openat2 is missing: one component at a time, each opened with O_NOFOLLOW
// relative to the folder opened before it, so that no link is followed anywhere.
int walkBeneath(int root, const std::string& inside)
{
    Descriptors folders;
    int at = root;
    std::size_t start = 0;
    for (;;) {
        const std::size_t end = inside.find('/', start);
        const std::string part = inside.substr(start, end - start);
        if (part.empty() || part == "." || part == "..")
            return -1;
        if (end == std::string::npos) {
            int fd = -1;
            do
                fd = ::openat(at, part.c_str(), kFileFlags | O_NOFOLLOW);
            while (fd < 0 && errno == EINTR);
            return fd;
        }
        int fd = -1;
        do
            fd = ::openat(at, part.c_str(), O_PATH | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
        while (fd < 0 && errno == EINTR);
        if (fd < 0)
            return -1;
        folders.fds.push_back(fd);
        at = fd;
        start = end + 1;
    }
}

}  // namespace

long systemOpenat2(int dirfd, const char* path, open_how* how, std::size_t size)
{
    return ::syscall(SYS_openat2, dirfd, path, how, size);
}

Openat2Call setOpenat2Call(Openat2Call call)
{
    const Openat2Call previous = openat2Call();
    openat2Call() = call;
    return previous;
}

OpenedFolder::OpenedFolder(const std::string& path)
{
    do
        fd_ = ::open(path.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
    while (fd_ < 0 && errno == EINTR);
}

OpenedFolder::~OpenedFolder()
{
    if (fd_ >= 0)
        ::close(fd_);
}

int OpenedFolder::openFile(const std::string& inside) const
{
    if (fd_ < 0 || inside.empty() || inside.front() == '/')
        return -1;
    open_how how{};
    how.flags = kFileFlags;
    how.resolve = RESOLVE_BENEATH | RESOLVE_NO_MAGICLINKS;
    // EAGAIN: the folder changed while the name was resolved; a few more tries, since a
    // folder renamed without end must not hold the drawing.
    long opened = -1;
    for (int tries = 0; tries < 64; ++tries) {
        opened = openat2Call()(fd_, inside.c_str(), &how, sizeof how);
        if (opened >= 0 || (errno != EINTR && errno != EAGAIN))
            break;
    }
    // An older kernel, or a sandbox that does not pass the call on.
    if (opened < 0 && (errno == ENOSYS || errno == EPERM))
        opened = walkBeneath(fd_, inside);
    if (opened < 0)
        return -1;
    const int fd = int(opened);
    // Checked on the descriptor: a FIFO or a device put in the file's place cannot
    // block or be read.
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return -1;
    }
    return fd;
}

}  // namespace redadar::view
