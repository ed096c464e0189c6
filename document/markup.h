// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The book format's fixed texts and character positions: the head block, the page
// markers and the content tags. Everything that writes, reads, draws or checks a book
// takes them from here.
#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace redadar {

inline constexpr int kMaxSegments = 10000;
inline constexpr int kMaxSegmentLength = 32767;

// The len characters of text from pos, cut at its end; empty outside it.
inline std::u16string_view textRun(std::u16string_view text, std::int64_t pos, std::int64_t len)
{
    const auto size = static_cast<std::int64_t>(text.size());
    if (pos < 0 || len <= 0 || pos >= size)
        return {};
    return text.substr(static_cast<std::size_t>(pos),
                       static_cast<std::size_t>(std::min(len, size - pos)));
}

// --- The head block: seven segments, then "/head".

inline constexpr int kHeadSegments = 7;
inline constexpr std::u16string_view kVersionText = u"Redadar Document 1.0";
inline constexpr std::u16string_view kHeadTag = u"head";   // segment 2
inline constexpr std::u16string_view kHeadEnd = u"/head";  // segment 8
// The segment number of the first head field; the other four follow it.
inline constexpr int kFirstFieldSegment = 3;
// Segments 1 and 2 together may hold no more: the third's start must fit 16 bits.
inline constexpr int kMaxFirstTwoSegments = 32766;

// The five head fields, in their segments' order.
enum class HeadField { Title, Author, Pages, Items, Date };
inline constexpr int kHeadFields = 5;

// The text before each field's value; a closing double quote follows the value.
inline constexpr std::array<std::u16string_view, kHeadFields> kHeadPrefixes = {
    u"title=\"", u"wrote\"", u"HMpages=\"", u"HMindex=\"", u"DATE=\"",
};

constexpr std::u16string_view headPrefix(HeadField f)
{
    return kHeadPrefixes[static_cast<std::size_t>(f)];
}

// The segment number that holds a field.
constexpr int headSegment(HeadField f)
{
    return kFirstFieldSegment + static_cast<int>(f);
}

// The shortest segment that reads: the prefix and the closing quote around an empty value.
constexpr std::size_t shortestHeadSegment(HeadField f)
{
    return headPrefix(f).size() + 1;
}

// The longest value whose segment stays within a segment's length.
constexpr std::size_t longestHeadValue(HeadField f)
{
    return static_cast<std::size_t>(kMaxSegmentLength) - shortestHeadSegment(f);
}

// A field's segment: prefix, value, closing quote.
std::u16string headSegmentText(HeadField f, std::u16string_view value);

// A field's value as the reader takes it from its segment, by position alone: without
// the prefix's length of characters and without the last one. The segment is at least
// shortestHeadSegment long.
std::u16string_view headValue(HeadField f, std::u16string_view segment);

// --- The index and page markers, matched as whole segments.

inline constexpr std::u16string_view kIndexOpening = u"index";
inline constexpr std::u16string_view kIndexClosing = u"/index";
inline constexpr std::u16string_view kPageOpening = u"page";   // + numtext(N)
inline constexpr std::u16string_view kPageClosing = u"/page";  // + numtext(N)
inline constexpr std::u16string_view kFontEnd = u"/font";      // ends a font element

std::u16string pageOpening(std::int64_t n);
std::u16string pageClosing(std::int64_t n);

// The n of a segment that is exactly pageOpening(n), for n of at most `digits` digits
// (a sign apart); nothing for any other segment, "page 05" and "page  5" included.
std::optional<std::int64_t> pageOpeningNumber(std::u16string_view segment, int digits = 18);

// --- Content tags, known by their first four characters.

enum class TagKind { Other, Alignment, Font, Picture };

inline constexpr std::u16string_view kAlignmentTag = u"p al";
inline constexpr std::u16string_view kFontTag = u"font";
inline constexpr std::u16string_view kPictureTag = u"img ";

inline TagKind tagKind(std::u16string_view segment)
{
    const std::u16string_view head = segment.substr(0, 4);
    if (head == kAlignmentTag)
        return TagKind::Alignment;
    if (head == kPictureTag)
        return TagKind::Picture;
    if (head == kFontTag)
        return TagKind::Font;
    return TagKind::Other;
}

// Character positions below are 0-based offsets into the tag's segment.
inline constexpr std::size_t kAlignmentLetterAt = 9;  // the tenth character: l, c or r
inline constexpr std::size_t kSizeFieldAt = 27;       // characters 28 and 29
inline constexpr std::size_t kSizeFieldLength = 2;
inline constexpr std::size_t kPictureNameAt = 9;  // from the tenth character

enum class Alignment { Left, Centre, Right };

// The alignment an alignment tag sets; none when its tenth character is no l, c or r.
std::optional<Alignment> alignmentOf(std::u16string_view tag);

// A font tag's size field. Given more than the tag, it reads on past the tag's end.
inline std::u16string_view sizeField(std::u16string_view tagOnward)
{
    return textRun(tagOnward, kSizeFieldAt, kSizeFieldLength);
}

// A word whose value starts a fixed number of characters after its first occurrence.
struct TagWord {
    std::u16string_view word;
    std::size_t offset;
};
inline constexpr TagWord kHeightWord{u"height", 8};
inline constexpr TagWord kWidthWord{u"width", 7};

// A run of a picture tag up to the next double quote, or to the tag's end without one.
struct QuotedText {
    std::u16string_view text;
    bool closed = false;  // a double quote ends it
};

// The picture's file name, from the tenth character.
QuotedText pictureName(std::u16string_view tag);

// A value of a picture tag. A missing word counts as found at position 0, so its value
// starts offset - 1 characters into the tag.
struct TagValue {
    QuotedText value;
    bool word = false;  // the word occurs in the tag
};
TagValue tagValue(std::u16string_view tag, TagWord word);

// The height estimate's scan of the page text: each "img src" counts the value of
// the first "height=" and its quote after it.
inline constexpr std::u16string_view kPictureStart = u"img src";
inline constexpr std::u16string_view kHeightAttribute = u"height=\"";

}  // namespace redadar
