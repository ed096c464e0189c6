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

constexpr std::size_t kHugePage = std::size_t(2) << 20;

void adviseHugePages(void* data, std::size_t bytes)
{
    const auto from = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

}  // namespace

TextRegion::TextRegion(std::size_t units)
    : bytes_(std::max<std::size_t>(units, 1) * sizeof(char16_t))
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

void moveInto(char16_t* dst, char16_t* src, std::size_t units)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    auto* d = reinterpret_cast<unsigned char*>(dst);
    auto* s = reinterpret_cast<unsigned char*>(src);
    std::size_t left = units * sizeof(char16_t);
    if ((reinterpret_cast<std::uintptr_t>(d) - reinterpret_cast<std::uintptr_t>(s)) % page == 0) {
        // A move stays within one mapping of the source, whose huge-page advice splits it
        // at huge-page boundaries: page by page up to each.
        const std::size_t head = (page - reinterpret_cast<std::uintptr_t>(s) % page) % page;
        if (head < left) {
            std::memcpy(d, s, head);
            d += head;
            s += head;
            left -= head;
            while (left >= page) {
                const auto at = reinterpret_cast<std::uintptr_t>(s);
                const std::size_t toBoundary = kHugePage - at % kHugePage;
                const std::size_t bytes = std::min(left / page * page, toBoundary);
                if (::mremap(s, bytes, bytes, MREMAP_MAYMOVE | MREMAP_FIXED, d) == MAP_FAILED)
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
