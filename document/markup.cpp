// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "markup.h"

#include "numbers.h"

namespace redadar {

namespace {

// Builds a book's head and page segments as prefix plus value, and takes values back out by
// position or exact match. Text comes back as views into the caller's segment, which must outlive
// them. Picture names and tag values both run to the next double quote.
constexpr std::size_t kNone = std::u16string_view::npos;

QuotedText quotedFrom(std::u16string_view tag, std::size_t start)
{
    // substr throws when start is past the end, so a short tag gives an empty, unclosed run
    // instead.
    const std::u16string_view rest = start < tag.size() ? tag.substr(start) : std::u16string_view{};
    const std::size_t quote = rest.find(u'"');
    return {rest.substr(0, quote), quote != kNone};
}

}  // namespace

std::u16string headSegmentText(HeadField f, std::u16string_view value)
{
    std::u16string s(headPrefix(f));
    s += value;
    s += u'"';
    return s;
}

std::u16string_view headValue(HeadField f, std::u16string_view segment)
{
    const std::size_t prefix = headPrefix(f).size();
    // A segment shorter than prefix plus quote would wrap this unsigned length; title="" gives 8 -
    // 7 - 1 = 0.
    return segment.substr(prefix, segment.size() - prefix - 1);
}

std::u16string pageOpening(std::int64_t n)
{
    return std::u16string(kPageOpening) + numtext(n);
}

std::u16string pageClosing(std::int64_t n)
{
    return std::u16string(kPageClosing) + numtext(n);
}

std::optional<std::int64_t> pageOpeningNumber(std::u16string_view segment, int digits)
{
    if (segment.substr(0, kPageOpening.size()) != kPageOpening)
        return std::nullopt;
    const std::u16string_view rest = segment.substr(kPageOpening.size());
    // numtext: one blank before a number of 0 or more, "-" before a negative one.
    if (rest.size() < 2 || rest.size() > std::size_t(digits) + 1
        || (rest[0] != u' ' && rest[0] != u'-'))
        return std::nullopt;
    std::int64_t n = 0;
    for (const char16_t c : rest.substr(1)) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        // The size check bounds this: 18 digits keep n below 10^18, inside int64_t.
        n = n * 10 + (c - u'0');
    }
    if (rest[0] == u'-')
        n = -n;
    // " 05" parses to 5, but numtext(5) is " 5", so it is refused.
    if (rest != numtext(n))
        return std::nullopt;  // leading zeros, or "- 0": no marker
    return n;
}

std::optional<Alignment> alignmentOf(std::u16string_view tag)
{
    if (tag.size() <= kAlignmentLetterAt)
        return std::nullopt;
    switch (tag[kAlignmentLetterAt]) {
    case u'l': return Alignment::Left;
    case u'c': return Alignment::Centre;
    case u'r': return Alignment::Right;
    default: return std::nullopt;
    }
}

QuotedText pictureName(std::u16string_view tag)
{
    return quotedFrom(tag, kPictureNameAt);
}

TagValue tagValue(std::u16string_view tag, TagWord word)
{
    const std::size_t at = tag.find(word.word);
    const bool found = at != kNone;
    // With height found at 20, the value starts at 21 + 8 - 1 = 28; with the word missing, at 7.
    return {quotedFrom(tag, (found ? at + 1 : 0) + word.offset - 1), found};
}

}  // namespace redadar
