// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "textregion.h"

#include <algorithm>
#include <cstdint>
#include <cstring>

#include <sys/mman.h>
#include <unistd.h>

namespace redadar {

namespace {

void adviseHugePages(void* data, std::size_t bytes)
{
    const auto from =
        (reinterpret_cast<std::uintptr_t>(data) + kHugePageBytes - 1) & ~(kHugePageBytes - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePageBytes - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

bool moved(void* from, std::size_t bytes, void* to)
{
    return ::mremap(from, bytes, bytes, MREMAP_MAYMOVE | MREMAP_FIXED, to) != MAP_FAILED;
}

std::size_t wholeHugePages(std::size_t bytes)
{
    return bytes < kHugePageBytes ? bytes
                                  : (bytes + kHugePageBytes - 1) / kHugePageBytes * kHugePageBytes;
}

}  // namespace

TextRegion::TextRegion(std::size_t units)
    : bytes_(wholeHugePages(std::max<std::size_t>(units, 1) * sizeof(char16_t)))
{
    void* p = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE,
                     MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
    if (p != MAP_FAILED) {
        data_ = static_cast<char16_t*>(p);
        adviseHugePages(p, bytes_);
    }
}

TextRegion::~TextRegion()
{
    if (data_)
        ::munmap(data_, bytes_);
}

std::size_t movableCapacity(std::size_t units)
{
    // glibc maps a large block of n bytes as n + 8 rounded up to 16, plus 8, rounded up
    // to a page: n = 32 bytes short of whole huge pages maps exactly those. The string asks
    // for one unit more than its capacity, for the terminating null.
    constexpr std::size_t kMallocShort = 32;
    const std::size_t bytes = (units + 1) * sizeof(char16_t) + kMallocShort;
    if (bytes < kHugePageBytes)
        return units;
    return (wholeHugePages(bytes) - kMallocShort) / sizeof(char16_t) - 1;
}

void moveInto(char16_t* dst, char16_t* src, std::size_t units)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    auto* d = reinterpret_cast<unsigned char*>(dst);
    auto* s = reinterpret_cast<unsigned char*>(src);
    std::size_t left = units * sizeof(char16_t);
    if ((reinterpret_cast<std::uintptr_t>(d) - reinterpret_cast<std::uintptr_t>(s)) % page == 0) {
        // A move stays within one mapping of the source, whose huge-page advice splits it
        // at huge-page boundaries where the region is not whole huge pages: page by page
        // up to the first boundary, then all the rest at once where it is one mapping, else
        // a huge page at a time.
        const std::size_t head = (page - reinterpret_cast<std::uintptr_t>(s) % page) % page;
        if (head < left) {
            std::memcpy(d, s, head);
            d += head;
            s += head;
            left -= head;
            while (left >= page) {
                const auto at = reinterpret_cast<std::uintptr_t>(s);
                const std::size_t whole = left / page * page;
                std::size_t bytes = std::min(whole, kHugePageBytes - at % kHugePageBytes);
                if (at % kHugePageBytes == 0 && bytes < whole && moved(s, whole, d))
                    bytes = whole;
                else if (!moved(s, bytes, d))
                    break;
                d += bytes;
                s += bytes;
                left -= bytes;
            }
        }
    }
    std::memcpy(d, s, left);
}

}  // namespace redadar
