// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "view/paintshortage.h"

#include <charconv>
#include <cstdint>
#include <optional>
#include <system_error>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/resource.h>
#include <unistd.h>

namespace redadar::view {

namespace {

// The address space mapped now, in bytes; nothing where it cannot be read.
std::optional<std::uint64_t> mappedBytes()
{
    const int fd = ::open("/proc/self/statm", O_RDONLY | O_CLOEXEC);
    if (fd < 0)
        return std::nullopt;
    char text[64];
    const ssize_t n = ::read(fd, text, sizeof text - 1);
    ::close(fd);
    if (n <= 0)
        return std::nullopt;
    std::uint64_t pages = 0;
    const auto [end, error] = std::from_chars(text, text + n, pages);
    if (error != std::errc() || end == text)
        return std::nullopt;
    return pages * std::uint64_t(::sysconf(_SC_PAGESIZE));
}

}  // namespace

void ensureRoom(std::size_t bytes)
{
    // Only an address-space limit refuses a mapping that is never touched. The room is
    // read rather than tried: a trial mapping would, for its moment, take the room from
    // every other thread, whose allocations then fail (fontconfig's and glib's among them).
    rlimit limit{};
    if (::getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY)
        return;
    if (const std::optional<std::uint64_t> mapped = mappedBytes()) {
        if (*mapped > limit.rlim_cur || limit.rlim_cur - *mapped < bytes)
            throw std::bad_alloc();
        return;
    }
    void* room =
        ::mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (room == MAP_FAILED)
        throw std::bad_alloc();
    ::munmap(room, bytes);
}

}  // namespace redadar::view
