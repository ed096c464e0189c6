// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// Code page 932 (as glibc's "CP932" has it) to UTF-16 and back, by tables.
// Bytes that are not valid CP932 decode to escape characters U+DC80..U+DCFF
// (one per byte) that encode back to the same byte, so decoding never loses data.
namespace redadar::sjis {

// Decodes into a raw buffer of at least bytes.size() units (which it may write past
// what it returns), dropping every CR and LF (the lines of a file joined with nothing
// between them) and leaving out every "<" and ">"; returns the units written. The
// brackets are listed instead: the index in out of the character after each, shifted
// left by one, bit 0 set for ">". Lets a reader decode a large file without zero-filling
// a string first, and find its segments without a pass over the text.
std::size_t decodeJoinedMarked(std::string_view bytes, char16_t* out,
                               std::vector<std::uint32_t>& angles);

struct EncodeError {
    std::size_t position;  // index of the character in the text
    char16_t character;
};

// Appends the bytes of text to out. Stops at the first character that code page 932
// cannot hold and reports it; out then holds the bytes before it.
// With breakStrayLeads, an escaped lead byte that would pair with the byte after it is
// followed by CR LF: in a book, where line ends are dropped on reading, that keeps a stray
// byte that a line end once parted from the next character from joining it.
std::optional<EncodeError> encode(std::u16string_view text, std::string& out,
                                  bool breakStrayLeads = false);

// Whether code page 932 can hold the character (escape characters count as held).
bool encodable(char16_t c);

// Whether the character stands for an invalid byte of a decoded file.
inline bool isEscape(char16_t c)
{
    return c >= 0xDC80 && c <= 0xDCFF;
}

namespace tables {
extern const std::uint8_t kTwoBytes[8192];  // one bit per character: takes two bytes
}

// Bytes of one character: 1 for ASCII, half-width katakana and escapes, 2 for every
// other character of the code page (and 1 for a character it cannot hold). Inline: the
// layout asks it for every character of a page.
inline int charBytes(char16_t c)
{
    return 1 + ((tables::kTwoBytes[c >> 3] >> (c & 7)) & 1);
}

std::int64_t byteLength(std::u16string_view text);

// The ranges of the decoder's one-byte characters: ASCII, half-width katakana, escapes.
inline bool oneByteByRange(char16_t c)
{
    return c < 0x80 || (c >= 0xFF61 && c <= 0xFF9F) || isEscape(c);
}

// Whether a character takes the bytes its range says: one in those ranges, two
// otherwise. Every character the code page holds does (so every one the decoder
// produces); a character it cannot hold does not.
inline bool countsByRange(char16_t c)
{
    return charBytes(c) == (oneByteByRange(c) ? 1 : 2);
}
bool countsByRange(std::u16string_view text);

// byteLength for a text whose every character counts by range, sixteen at a time where
// the processor has AVX2.
std::int64_t byteLengthByRange(std::u16string_view text);

}  // namespace redadar::sjis
