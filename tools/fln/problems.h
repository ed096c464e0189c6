// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QString>

#include <optional>
#include <string_view>
#include <vector>

#include "document/docstore.h"
#include "picturelookup.h"

namespace fln {

// How the file wrote a segment, which the store does not keep: the reader tells it.
enum class SegmentKind { Tag, Text };

// One thing in a book that will not show as its author meant.
struct Problem {
    QString what;     // short, in English
    int segment = 0;  // where: the segment's number, or 0 when page names the place
    QString page;     // "index" or "page N"

    bool operator==(const Problem&) const = default;
};

// The book's segments as the checks see them, numbered from 1.
class BookSegments {
public:
    BookSegments(const redadar::docstore& store, std::optional<std::vector<SegmentKind>> kinds);
    int count() const { return int(text_.size()); }
    // Empty for a number outside 1 to count().
    std::u16string_view at(int n) const;
    // Unknown (none) when the kinds were not given.
    std::optional<SegmentKind> kind(int n) const;
    // The segments first to close - 1 as page selection copies them, the length of
    // segment close after them: what the layout is given for that page.
    std::u16string_view pageText(int first, int close) const;
    void pageLengths(int first, int close, redadar::LengthTable& out) const;

private:
    const redadar::docstore& store_;
    std::vector<std::int64_t> start_;
    std::vector<std::u16string_view> text_;
    std::optional<std::vector<SegmentKind>> kinds_;
};

// Everything check reports, in book order.
std::vector<Problem> findProblems(const redadar::docstore& store,
                                  std::optional<std::vector<SegmentKind>> kinds);

// The problems of the content segments from first up to the page's closing marker,
// segment close.
void findContentProblems(const BookSegments& book, int first, int close, PictureLookup& pictures,
                         std::vector<Problem>& out);

}  // namespace fln
