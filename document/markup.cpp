// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "markup.h"

#include "docstore.h"

namespace redadar {

namespace {

constexpr std::size_t kNone = std::u16string_view::npos;

QuotedText quotedFrom(std::u16string_view tag, std::size_t start)
{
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
    return {quotedFrom(tag, (found ? at + 1 : 0) + word.offset - 1), found};
}

}  // namespace redadar
