// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "sjis.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace redadar::sjis {

namespace tables {
extern const char16_t kSingle[256];
extern const char16_t kPair[65536];
extern const std::uint16_t kEncode[65536];
}  // namespace tables

namespace {

constexpr char16_t kLeadMark = 0xFFFF;

// Decodes bytes, handing each character to sink; an invalid lead byte becomes an escape
// and decoding goes on at the byte after it.
template <class Sink>
void decodeInto(std::string_view bytes, Sink&& sink)
{
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            sink(static_cast<char16_t>(b));
            ++p;
            continue;
        }
        const char16_t s = tables::kSingle[b];
        if (s != kLeadMark) {
            sink(s);
            ++p;
            continue;
        }
        if (p + 1 < end) {
            const char16_t c = tables::kPair[(b << 8) | p[1]];
            if (c != 0) {
                sink(c);
                p += 2;
                continue;
            }
        }
        sink(static_cast<char16_t>(0xDC00 + b));
        ++p;
    }
}

}  // namespace

std::u16string decode(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    decodeInto(bytes, [&out](char16_t c) { out.push_back(c); });
    return out;
}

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

// Units left before a limit; only a bounded decode asks.
inline std::ptrdiff_t room(const char16_t* w, const char16_t* limit)
{
    return limit - w;
}
inline std::ptrdiff_t room(std::size_t, const char16_t*)
{
    return 0;
}

// One bit per byte pair, set where the pair is one character: what counting asks of the
// pair table, in a sixteenth of its room, so that it stays in the first-level cache.
const std::uint8_t* pairBits()
{
    static const auto bits = [] {
        auto b = std::make_unique<std::uint8_t[]>(65536 / 8);
        for (std::uint32_t i = 0; i < 65536; ++i)
            b[i >> 3] |= static_cast<std::uint8_t>((tables::kPair[i] != 0) << (i & 7));
        return b;
    }();
    return bits.get();
}

// What the decoder does with the characters: writes them anywhere up to the end of the
// buffer, only counts them, or writes them and nothing at or past a limit.
enum class Out { Free, Count, Bounded };

// The hot loop of opening a book. A pair entry is set only for lead bytes, so the pair
// table alone recognises a two-byte character; the single-byte table serves what is
// left. Line ends and angle brackets are single bytes, so only the ASCII path looks for
// them; plain ASCII goes sixteen bytes at a time.
template <bool KeepAngles, Out O>
std::size_t decodeMarked(std::string_view bytes, char16_t* out, char16_t* limit,
                         std::vector<std::uint32_t>& angles)
{
    // Counting moves an index rather than a pointer into no buffer.
    using Cursor = std::conditional_t<O == Out::Count, std::size_t, char16_t*>;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* const end = p + bytes.size();
    Cursor first{};
    if constexpr (O != Out::Count)
        first = out;
    Cursor w = first;
    char16_t sink = 0;
    // Where a unit is written: past the limit, nowhere.
    auto at = [&](Cursor c) -> char16_t* {
        if constexpr (O == Out::Count)
            return &sink;
        else if constexpr (O == Out::Bounded)
            return c < limit ? c : &sink;
        else
            return c;
    };
    auto single = [&](unsigned b) {
        if (b < 0x80) {
            if constexpr (O != Out::Bounded)
                if ((b | 2) == 0x3E)
                    angles.push_back(static_cast<std::uint32_t>(w - first) << 1 | (b == '>'));
            if constexpr (O != Out::Count)
                *at(w) = static_cast<char16_t>(b);
            if constexpr (KeepAngles)
                w += (b != '\r') & (b != '\n');
            else
                w += (b != '\r') & (b != '\n') & ((b | 2) != 0x3E);
            return;
        }
        const char16_t s = tables::kSingle[b];
        if constexpr (O != Out::Count)
            *at(w) = s != kLeadMark ? s : static_cast<char16_t>(0xDC00 + b);
        ++w;
    };
    const std::uint8_t* bits = nullptr;
    if constexpr (O == Out::Count)
        bits = pairBits();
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
            while (end - p >= 16 && (O != Out::Bounded || room(w, limit) >= 16)) {
                const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
                if constexpr (O != Out::Count) {
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(w), _mm_unpacklo_epi8(v, zero));
                    _mm_storeu_si128(reinterpret_cast<__m128i*>(w + 8),
                                     _mm_unpackhi_epi8(v, zero));
                }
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
        // Two-byte characters come in runs.
        for (;;) {
            std::uint16_t pair;
            std::memcpy(&pair, p, 2);
            const unsigned index = __builtin_bswap16(pair);
            char16_t c;
            if constexpr (O == Out::Count)
                c = (bits[index >> 3] >> (index & 7)) & 1;
            else
                c = tables::kPair[index];
            if (c == 0) {
                single(b);
                ++p;
                break;
            }
            if constexpr (O != Out::Count)
                *at(w) = c;
            ++w;
            p += 2;
            if (p >= last || (b = *p) < 0x80)
                break;
        }
    }
    if (p < end)
        single(*p);
    return static_cast<std::size_t>(w - first);
}

}  // namespace

std::size_t decodeJoinedMarked(std::string_view bytes, char16_t* out,
                               std::vector<std::uint32_t>& angles, bool keepAngles)
{
    return keepAngles ? decodeMarked<true, Out::Free>(bytes, out, nullptr, angles)
                      : decodeMarked<false, Out::Free>(bytes, out, nullptr, angles);
}

std::size_t countBracketless(std::string_view bytes, std::vector<std::uint32_t>& angles)
{
    return decodeMarked<false, Out::Count>(bytes, nullptr, nullptr, angles);
}

std::size_t decodeBracketless(std::string_view bytes, char16_t* out, std::size_t room)
{
    std::vector<std::uint32_t> none;
    return decodeMarked<false, Out::Bounded>(bytes, out, out + room, none);
}

void decodeJoined(std::string_view bytes, std::u16string& out)
{
    // Through a small buffer: appending to reserved space touches only the memory the
    // text needs, where a resize would zero-fill an upper bound first.
    constexpr std::size_t kChunk = 16384;
    char16_t buffer[kChunk];
    std::size_t n = 0;
    out.reserve(out.size() + bytes.size());
    decodeInto(bytes, [&](char16_t c) {
        buffer[n] = c;
        n += (c != u'\r' && c != u'\n');
        if (n == kChunk) {
            out.append(buffer, n);
            n = 0;
        }
    });
    out.append(buffer, n);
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

}  // namespace redadar::sjis
