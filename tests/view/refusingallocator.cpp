// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Kept apart from the tests so that the compiler sees no new and delete to pair up.
#include "refusingallocator.h"

#include <cstdlib>
#include <new>

namespace redadar::test {

std::atomic<long> allocationsGranted{-1};

}  // namespace redadar::test

void* operator new(std::size_t size)
{
    using redadar::test::allocationsGranted;
    if (allocationsGranted.load() >= 0 && allocationsGranted.fetch_sub(1) == 0) {
        allocationsGranted.store(0);  // and every one after it
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1))
        return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept
{
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
