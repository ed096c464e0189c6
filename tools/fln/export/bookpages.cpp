// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "bookpages.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "document/markup.h"
#include "document/segments.h"
#include "fonttag.h"
#include "view/pageselect.h"

namespace fln::epub {

namespace {

constexpr std::int32_t kMostPage = std::numeric_limits<std::int32_t>::max();

// The number n when the segment is the opening marker of page n, n from 1.
std::optional<std::int32_t> openingMarker(std::u16string_view segment)
{
    const std::optional<std::int64_t> n = redadar::pageOpeningNumber(segment, 10);
    if (!n || *n < 1 || *n > kMostPage)
        return std::nullopt;
    return std::int32_t(*n);
}

// The line without the blanks, half- or full-width, at either end.
std::u16string trimmed(std::u16string_view line)
{
    const auto blank = [](char16_t c) { return c == u' ' || c == u'\t' || c == u'\u3000'; };
    while (!line.empty() && blank(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && blank(line.back()))
        line.remove_suffix(1);
    return std::u16string(line);
}

}  // namespace

BookPages numberedPages(const redadar::docstore& store)
{
    // The next arrow turns on from page p while p is below the count, fraction kept.
    const double count = redadar::view::pageCountValue(store.hpages).value_or(0);
    const std::int64_t reachable =
        count > 0 ? std::int64_t(std::min<double>(std::ceil(count), kMostPage)) : 0;

    std::vector<std::int32_t> marked;
    for (const redadar::Segment& s : redadar::Segments(store.doctext, store.doclen))
        if (const auto n = openingMarker(s.text); n && *n <= reachable)
            marked.push_back(*n);
    std::sort(marked.begin(), marked.end());
    marked.erase(std::unique(marked.begin(), marked.end()), marked.end());

    BookPages pages;
    std::int64_t next = 1;  // the first page not yet accounted for
    for (const std::int32_t n : marked) {
        if (n > next)
            pages.unmarked.emplace_back(next, n - 1);
        pages.numbers.push_back(n);
        next = std::int64_t(n) + 1;
    }
    if (next <= reachable)
        pages.unmarked.emplace_back(next, reachable);
    return pages;
}

PageContent pageContent(redadar::docstore& store, std::int32_t n)
{
    redadar::view::selectPage(store, n);
    // The lines are listed one element at a time into the same space: a page of
    // millions of characters has hundreds of thousands of them.
    const redadar::view::Drawing drawing = redadar::view::layoutPage(
        store.pagetext, store.pagelen, redadar::view::ViewMeasures{},
        redadar::view::TextOps::Deferred);
    const std::u16string_view page = store.pagetext;
    std::vector<redadar::view::DrawOp> lines;

    PageContent content;
    content.number = n;
    for (const redadar::view::Element& element : drawing.elements) {
        Block block;
        block.align = element.align;
        if (element.kind == redadar::view::Element::Kind::Picture) {
            const redadar::view::DrawOp& op = drawing.ops.at(element.firstOp);
            block.kind = Block::Kind::Picture;
            block.name = std::u16string(lineText(drawing, op));
            block.width = op.w;
            block.height = op.h;
        } else {
            block.kind = Block::Kind::Text;
            block.size = element.size;
            block.lined = element.lined;
            block.colour = fontColour(
                redadar::textRun(page, std::int64_t(element.tagPos), std::int64_t(element.tagLen)));
            const std::u16string_view text = redadar::textRun(page, std::int64_t(element.textPos),
                                                              std::int64_t(element.textLen));
            block.text = text;
            std::int64_t drawn = 0;
            lines.clear();
            redadar::view::lineOps(drawing, element, lines);
            for (const redadar::view::DrawOp& op : lines) {
                drawn += op.length;
                if (content.firstLine.empty())
                    content.firstLine = trimmed(lineText(drawing, op));
            }
            content.unshownCharacters += std::max<std::int64_t>(0, std::int64_t(text.size()) - drawn);
        }
        content.blocks.push_back(std::move(block));
    }
    return content;
}

}  // namespace fln::epub
