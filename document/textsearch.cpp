// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Candidates are the places where both the needle's first and its last character
// match, tested for eight places at once, or sixteen with AVX2; only those are compared
// in full.
#include "textsearch.h"

#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "cpu.h"

namespace redadar {

namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

// Of the candidates from place i on, two mask bits to a place, the first where the whole
// needle stands.
inline std::size_t firstWhole(const char16_t* t, std::size_t i, unsigned mask,
                              std::u16string_view needle)
{
    while (mask != 0) {
        const std::size_t at = i + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
        if (std::memcmp(t + at + 1, needle.data() + 1, (needle.size() - 2) * sizeof(char16_t)) == 0)
            return at;
        mask &= mask - 1;  // each place sets two bits
        mask &= mask - 1;
    }
    return kNone;
}

#if defined(__x86_64__)
// Sixteen places at once where the processor has AVX2; where a place is left to test,
// i is left there for the caller to go on from.
__attribute__((target("avx2"))) std::size_t findWide(const char16_t* t, std::size_t n,
                                                     std::u16string_view needle, std::size_t& i)
{
    const std::size_t m = needle.size();
    const __m256i first = _mm256_set1_epi16(static_cast<short>(needle.front()));
    const __m256i last = _mm256_set1_epi16(static_cast<short>(needle.back()));
    for (; i + 16 + m - 1 <= n; i += 16) {
        const __m256i a = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i));
        const __m256i b = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(t + i + m - 1));
        const auto mask = static_cast<unsigned>(_mm256_movemask_epi8(
            _mm256_and_si256(_mm256_cmpeq_epi16(a, first), _mm256_cmpeq_epi16(b, last))));
        if (const std::size_t at = firstWhole(t, i, mask, needle); at != kNone)
            return at;
    }
    return kNone;
}
#endif

}  // namespace

std::size_t findText(std::u16string_view text, std::u16string_view needle, std::size_t from)
{
    const std::size_t n = text.size();
    const std::size_t m = needle.size();
    if (m < 2 || from > n || n - from < m)
        return text.find(needle, from);
    const char16_t* t = text.data();
    std::size_t i = from;
#if defined(__x86_64__)
    if (hasAvx2()) {
        if (const std::size_t at = findWide(t, n, needle, i); at != kNone)
            return at;
    }
#endif
#if defined(__SSE2__)
    const __m128i first = _mm_set1_epi16(static_cast<short>(needle.front()));
    const __m128i last = _mm_set1_epi16(static_cast<short>(needle.back()));
    // Eight places i..i+7 need characters up to i + 7 + m - 1.
    for (; i + 8 + m - 1 <= n; i += 8) {
        const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i));
        const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(t + i + m - 1));
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_and_si128(_mm_cmpeq_epi16(a, first), _mm_cmpeq_epi16(b, last))));
        if (const std::size_t at = firstWhole(t, i, mask, needle); at != kNone)
            return at;
    }
#endif
    return text.find(needle, i);
}

}  // namespace redadar
