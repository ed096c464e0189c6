// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "sjis.h"

#include <algorithm>
#include <cstring>
#include <memory>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif
#if defined(__x86_64__)
#include <immintrin.h>
#endif

#include "cpu.h"
#include "sjistables.h"

namespace redadar::sjis {

using tables::kLeadMark;

namespace {

// Bytes that end a run of plain ASCII: any byte from 0x80, CR, LF, "<" and ">" (the
// only two that give 0x3E with bit 1 set).
#if defined(__SSE2__)
unsigned specialBytes(__m128i v)
{
    const __m128i m = _mm_or_si128(
        _mm_or_si128(_mm_cmpeq_epi8(v, _mm_set1_epi8('\r')), _mm_cmpeq_epi8(v, _mm_set1_epi8('\n'))),
        _mm_cmpeq_epi8(_mm_or_si128(v, _mm_set1_epi8(2)), _mm_set1_epi8(0x3E)));
    return static_cast<unsigned>(_mm_movemask_epi8(_mm_or_si128(v, m)));
}
#endif

}  // namespace

// The hot loop of opening a book. A pair entry is set only for lead bytes, so the pair
// table alone recognises a two-byte character; the single-byte table serves what is
// left. Line ends and angle brackets are single bytes, so only the ASCII path looks for
// them; plain ASCII goes sixteen bytes at a time, and two-byte characters four at a time
// while four leads follow one another.
std::size_t decodeJoinedMarked(std::string_view bytes, char16_t* out,
                               std::vector<std::uint32_t>& angles)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    char16_t* w = out;
    auto single = [&](unsigned b) {
        if (b < 0x80) {
            if ((b | 2) == 0x3E)
                angles.push_back(static_cast<std::uint32_t>(w - out) << 1 | (b == '>'));
            *w = static_cast<char16_t>(b);
            w += (b != '\r') & (b != '\n') & ((b | 2) != 0x3E);
            return;
        }
        const char16_t s = tables::kSingle[b];
        *w++ = s != kLeadMark ? s : static_cast<char16_t>(0xDC00 + b);
    };
    if (p == end)
        return 0;
    const auto* const last = end - 1;  // before it, a second byte can be read
    while (p < last) {
        unsigned b = *p;
        if (b < 0x80) {
#if defined(__SSE2__)
            // Each unit written stands for at least one byte read, so sixteen units
            // fit wherever sixteen bytes are left.
            const __m128i zero = _mm_setzero_si128();
            unsigned special = 0;
            while (end - p >= 16) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(w), _mm_unpacklo_epi8(v, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(w + 8), _mm_unpackhi_epi8(v, zero));
                special = specialBytes(v);
                if (special != 0)
                    break;
                p += 16;
                w += 16;
            }
            if (special != 0) {
                const unsigned plain = static_cast<unsigned>(__builtin_ctz(special));
                p += plain;
                w += plain;
            }
            if (p >= last)
                break;
            b = *p;
#endif
            if (b < 0x80) {
                single(b);
                ++p;
                continue;
            }
        }
        // Two-byte characters come in runs: four at a time while bytes 0, 2, 4 and 6 all
        // have their high bit set and all four pairs are characters, then one by one.
        while (end - p >= 8) {
            std::uint64_t eight;
            std::memcpy(&eight, p, 8);
            constexpr std::uint64_t kLeadBits = 0x0080008000800080;
            if ((eight & kLeadBits) != kLeadBits)
                break;
            const char16_t c0 = tables::kPair[p[0] << 8 | p[1]];
            const char16_t c1 = tables::kPair[p[2] << 8 | p[3]];
            const char16_t c2 = tables::kPair[p[4] << 8 | p[5]];
            const char16_t c3 = tables::kPair[p[6] << 8 | p[7]];
            if (c0 == 0 || c1 == 0 || c2 == 0 || c3 == 0)
                break;
            w[0] = c0;
            w[1] = c1;
            w[2] = c2;
            w[3] = c3;
            w += 4;
            p += 8;
        }
        if (p >= last)
            break;
        b = *p;
        while (b >= 0x80) {
            std::uint16_t pair;
            std::memcpy(&pair, p, 2);
            const char16_t c = tables::kPair[__builtin_bswap16(pair)];
            if (c == 0) {
                single(b);
                ++p;
                break;
            }
            *w++ = c;
            p += 2;
            if (p >= last)
                break;
            b = *p;
        }
    }
    if (p < end)
        single(*p);
    return static_cast<std::size_t>(w - out);
}

bool encodable(char16_t c)
{
    return c == 0 || tables::kEncode[c] != 0 || isEscape(c);
}

namespace {

// The first byte that encoding c gives.
unsigned char firstByte(char16_t c)
{
    if (c < 0x80)
        return static_cast<unsigned char>(c);
    if (isEscape(c))
        return static_cast<unsigned char>(c - 0xDC00);
    const std::uint16_t code = tables::kEncode[c];
    return static_cast<unsigned char>(code >= 0x100 ? code >> 8 : code);
}

}  // namespace

std::optional<EncodeError> encode(std::u16string_view text, std::string& out, bool breakStrayLeads)
{
    const std::size_t start = out.size();
    out.resize(start + 2 * text.size());
    char* w = out.data() + start;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char16_t c = text[i];
        if (c < 0x80) {
            *w++ = static_cast<char>(c);
            continue;
        }
        const std::uint16_t code = tables::kEncode[c];
        if (code >= 0x100) {
            *w++ = static_cast<char>(code >> 8);
            *w++ = static_cast<char>(code & 0xFF);
        } else if (code != 0) {
            *w++ = static_cast<char>(code);
        } else if (isEscape(c)) {
            const auto b = static_cast<unsigned char>(c - 0xDC00);
            *w++ = static_cast<char>(b);
            if (breakStrayLeads && tables::kSingle[b] == kLeadMark && i + 1 < text.size()
                && tables::kPair[(b << 8) | firstByte(text[i + 1])] != 0) {
                // Room for the two extra bytes: this escape reserved two, used one.
                const std::size_t used = static_cast<std::size_t>(w - out.data());
                out.resize(out.size() + 1);
                w = out.data() + used;
                *w++ = '\r';
                *w++ = '\n';
            }
        } else {
            out.resize(static_cast<std::size_t>(w - out.data()));
            return EncodeError{i, c};
        }
    }
    out.resize(static_cast<std::size_t>(w - out.data()));
    return std::nullopt;
}

namespace {

// One byte per character, 1 where it takes two bytes: one load per character in the
// layout's hottest count, from a table that stays in cache for text in one script.
const std::uint8_t* secondBytes()
{
    static const auto table = [] {
        auto t = std::make_unique<std::uint8_t[]>(0x10000);
        for (std::uint32_t c = 0; c < 0x10000; ++c)
            t[c] = (tables::kTwoBytes[c >> 3] >> (c & 7)) & 1;
        return t;
    }();
    return table.get();
}

}  // namespace

std::int64_t byteLength(std::u16string_view text)
{
    const std::uint8_t* second = secondBytes();
    const char16_t* p = text.data();
    const std::size_t n = text.size();
    // Four sums break the chain of additions.
    std::size_t s0 = 0, s1 = 0, s2 = 0, s3 = 0;
    std::size_t i = 0;
    for (; i + 4 <= n; i += 4) {
        s0 += second[p[i]];
        s1 += second[p[i + 1]];
        s2 += second[p[i + 2]];
        s3 += second[p[i + 3]];
    }
    for (; i < n; ++i)
        s0 += second[p[i]];
    return static_cast<std::int64_t>(n + s0 + s1 + s2 + s3);
}

bool countsByRange(std::u16string_view text)
{
    return std::all_of(text.begin(), text.end(), [](char16_t c) { return countsByRange(c); });
}

namespace {

// Characters of one byte among the first n - n % 16 from p, sixteen at a time; i is left
// where the caller goes on. Without AVX2 the plain loop after it does it all.
#if defined(__x86_64__)
__attribute__((target("avx2"))) std::int64_t oneByteWide(const char16_t* p, std::size_t n,
                                                         std::size_t& i)
{
    // Ranges tested as signed comparisons after moving their starts to -32768.
    const __m256i asciiFrom = _mm256_set1_epi16(static_cast<short>(0 - 0x8000));
    const __m256i asciiCount = _mm256_set1_epi16(static_cast<short>(0x80 - 0x8000));
    const __m256i kanaFrom = _mm256_set1_epi16(static_cast<short>(0xFF61 - 0x8000));
    const __m256i kanaCount = _mm256_set1_epi16(static_cast<short>(0x3F - 0x8000));
    const __m256i escapeFrom = _mm256_set1_epi16(static_cast<short>(0xDC80 - 0x8000));
    const __m256i escapeCount = _mm256_set1_epi16(static_cast<short>(0x80 - 0x8000));
    std::int64_t total = 0;
    while (i + 16 <= n) {
        // Counts in sixteen-bit lanes, gathered before any can pass 32767.
        __m256i ones = _mm256_setzero_si256();
        const std::size_t stop = std::min(n - (n - i) % 16, i + 16 * 32767);
        for (; i < stop; i += 16) {
            const __m256i c = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(p + i));
            // Signed compares: greater than count means not below it.
            const __m256i one = _mm256_or_si256(
                _mm256_or_si256(_mm256_cmpgt_epi16(asciiCount, _mm256_sub_epi16(c, asciiFrom)),
                                _mm256_cmpgt_epi16(kanaCount, _mm256_sub_epi16(c, kanaFrom))),
                _mm256_cmpgt_epi16(escapeCount, _mm256_sub_epi16(c, escapeFrom)));
            ones = _mm256_sub_epi16(ones, one);
        }
        alignas(32) std::int32_t lanes[8];
        _mm256_store_si256(reinterpret_cast<__m256i*>(lanes),
                           _mm256_madd_epi16(ones, _mm256_set1_epi16(1)));
        for (const std::int32_t lane : lanes)
            total += lane;
    }
    return total;
}
#endif

}  // namespace

std::int64_t byteLengthByRange(std::u16string_view text)
{
    const char16_t* p = text.data();
    const std::size_t n = text.size();
    std::int64_t oneByte = 0;
    std::size_t i = 0;
#if defined(__x86_64__)
    if (hasAvx2())
        oneByte += oneByteWide(p, n, i);
#endif
    for (; i < n; ++i)
        oneByte += oneByteByRange(p[i]);
    return static_cast<std::int64_t>(2 * n) - oneByte;
}

}  // namespace redadar::sjis
