// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <atomic>

namespace redadar::test {

// For a test program linked with refusingallocator.cpp, whose operator new it replaces:
// the allocations still granted before one is refused with std::bad_alloc; below 0, all
// are granted.
extern std::atomic<long> allocationsGranted;

// Allocations refused from the k-th on, while it lives.
class RefusedAllocations {
public:
    explicit RefusedAllocations(long k) { allocationsGranted.store(k); }
    ~RefusedAllocations() { allocationsGranted.store(-1); }
    RefusedAllocations(const RefusedAllocations&) = delete;
    RefusedAllocations& operator=(const RefusedAllocations&) = delete;
};

}  // namespace redadar::test
