// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "markup.h"
#include "numbers.h"
#include "sharedtext.h"

namespace redadar {

// Segment lengths in characters; slot 0 is never used, the list ends at the first 0.
using LengthTable = std::array<std::int16_t, kMaxSegments + 1>;

// The one document in memory and the state of the page on show.
struct docstore {
    SharedText doctext;
    LengthTable doclen{};
    std::u16string hversion;
    std::u16string htitle;
    std::u16string hwrote;
    std::u16string hpages;
    std::u16string hitems;
    std::u16string hdate;
    TextRun pagetext;  // a run of doctext, seen in place
    LengthTable pagelen{};
    std::int32_t pageno = 0;
    std::int32_t vheight = 0;
    std::u16string docdir;
    std::array<std::uint8_t, 4> mixrgb{};
};

// Number of listed segments: slots 1, 2, ... up to the first 0, at most 10000.
int segmentCount(const LengthTable& lengths);

// The store's half of starting a new document: head reset, text and tables emptied.
// pageno, vheight, docdir and mixrgb keep their values.
void sinki(docstore& store);

// Longest field each head segment can hold without passing 32767 characters.
inline constexpr std::size_t kMaxTitle = longestHeadValue(HeadField::Title);
inline constexpr std::size_t kMaxAuthor = longestHeadValue(HeadField::Author);
inline constexpr std::size_t kMaxPages = longestHeadValue(HeadField::Pages);
inline constexpr std::size_t kMaxItems = longestHeadValue(HeadField::Items);
inline constexpr std::size_t kMaxDate = longestHeadValue(HeadField::Date);

struct HeadFields {
    std::u16string title;
    std::u16string author;
    std::u16string pages;
    std::u16string items;
    std::u16string date;
};

// Where each head field lives, in HeadField order.
inline constexpr std::array<std::u16string docstore::*, kHeadFields> kStoreHeadFields = {
    &docstore::htitle, &docstore::hwrote, &docstore::hpages, &docstore::hitems, &docstore::hdate,
};
inline constexpr std::array<std::u16string HeadFields::*, kHeadFields> kEditedHeadFields = {
    &HeadFields::title, &HeadFields::author, &HeadFields::pages,
    &HeadFields::items, &HeadFields::date,
};

// Rebuilds the head block from the five fields. Returns false, and changes nothing,
// when a field is too long for its head segment or holds a character Shift-JIS cannot.
bool sethead(docstore& store, const HeadFields& fields);

}  // namespace redadar
