// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/docstore.h"
#include "document/numbers.h"

// Stores and pages for the view tests, built from lists of segments.
namespace redadar::test {

using Segments = std::vector<std::u16string>;

struct Page {
    std::u16string text;
    LengthTable lengths{};
};

// The segments joined, their lengths listed, then the closing marker's length
// (0 leaves the sentinel out).
inline Page pageOf(const Segments& segments, std::int16_t sentinel = 6)
{
    Page page;
    std::size_t k = 1;
    for (const auto& s : segments) {
        page.text += s;
        page.lengths[k++] = static_cast<std::int16_t>(s.size());
    }
    page.lengths[k] = sentinel;
    return page;
}

inline docstore documentOf(const Segments& segments)
{
    docstore store;
    std::size_t k = 1;
    for (const auto& s : segments) {
        store.doctext += s;
        store.doclen[k++] = static_cast<std::int16_t>(s.size());
    }
    return store;
}

// An index of "contents", then pages first to last, each holding "text" and its number.
inline Segments numberedPages(int first, int last)
{
    Segments s = {u"index", u"contents", u"/index"};
    for (int n = first; n <= last; ++n) {
        s.push_back(u"page" + numtext(n));
        s.push_back(u"text" + numtext(n));
        s.push_back(u"/page" + numtext(n));
    }
    return s;
}

// A font tag with its size field at characters 28 and 29.
inline std::u16string fontTag(std::u16string_view size)
{
    return u"font color=\"#000000\" size=\"" + std::u16string(size) + u"\"";
}

// An alignment tag with its letter at character 10.
inline std::u16string alignTag(char16_t letter)
{
    return u"p align=\"" + std::u16string(1, letter) + u"\"";
}

inline std::u16string imageTag(std::u16string_view name, std::u16string_view height,
                               std::u16string_view width)
{
    return u"img src=\"" + std::u16string(name) + u"\" height=\"" + std::u16string(height)
        + u"\" width=\"" + std::u16string(width) + u"\"";
}

}  // namespace redadar::test
