// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

namespace redadar {

// Whether the processor runs AVX2, for the loops that have a wider form; asked once.
inline bool hasAvx2()
{
#if defined(__x86_64__)
    static const bool avx2 = (__builtin_cpu_init(), __builtin_cpu_supports("avx2"));
    return avx2;
#else
    return false;
#endif
}

}  // namespace redadar
