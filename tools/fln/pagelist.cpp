// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "pagelist.h"

#include <QStringList>

#include <algorithm>
#include <cstdio>
#include <limits>
#include <map>

#include "document/markup.h"
#include "document/segments.h"

namespace fln {

namespace {

// Works out which pages a book can show and puts that list into words. pagesOf() walks the
// segments once, noting marker slots per page number in a sorted map, and hands on the pages whose
// markers stand in the right order. pagesInWords() relies on that ascending order to join
// neighbours into runs, and warnOfMissingPage() relies on it to search, so a list from elsewhere
// must be sorted too.
struct Markers {
    int opening = 0;  // the slot of the last of each, 0 for none
    int closing = 0;
};

std::optional<std::int32_t> pageNumber(std::u16string_view markerWithoutSlash)
{
    const std::optional<std::int64_t> n = redadar::pageOpeningNumber(markerWithoutSlash);
    // 0 is the index's, whatever the book has as "page 0".
    if (!n || *n == 0 || *n < std::numeric_limits<std::int32_t>::min()
        || *n > std::numeric_limits<std::int32_t>::max())
        return std::nullopt;
    // The range is tested before this narrowing cast, since 4294967297 would otherwise come out as
    // page 1.
    return std::int32_t(*n);
}

}  // namespace

std::vector<std::int32_t> pagesOf(const redadar::docstore& store)
{
    // One walk for all pages: as page selection does for one, the last of each marker counts.
    std::map<std::int32_t, Markers> found;
    for (const redadar::Segment& s : redadar::Segments(store.doctext, store.doclen)) {
        if (s.text == redadar::kIndexOpening) {
            found[0].opening = s.slot;
        } else if (s.text == redadar::kIndexClosing) {
            found[0].closing = s.slot;
        } else if (const auto n = pageNumber(s.text)) {
            found[*n].opening = s.slot;
        } else if (!s.text.empty() && s.text.front() == u'/') {
            if (const auto m = pageNumber(s.text.substr(1)))
                found[*m].closing = s.slot;
        }
    }
    // Later markers have overwritten earlier ones: openings at slots 3 and 9 with a closing at 7
    // leave 9 and 7, so that page is left out.
    std::vector<std::int32_t> pages;
    for (const auto& [n, markers] : found)
        if (markers.opening > 0 && markers.closing > markers.opening)
            pages.push_back(n);
    return pages;
}

QString pagesInWords(const std::vector<std::int32_t>& pages)
{
    const bool index = !pages.empty() && pages.front() == 0;
    QStringList runs;
    std::size_t numbered = 0;
    // {0, 1, 2, 3, 5} starts at i = 1, takes 1 to 3 as one run, then 5 alone, giving "the index
    // and pages 1-3, 5".
    for (std::size_t i = index ? 1 : 0; i < pages.size();) {
        std::size_t j = i;
        while (j + 1 < pages.size() && pages[j + 1] == pages[j] + 1)
            ++j;
        runs += j == i ? QString::number(pages[i])
                       : QString::number(pages[i]) + u'-' + QString::number(pages[j]);
        // The plural goes by pages, not runs: 1-3 is one run but reads "pages".
        numbered += j - i + 1;
        i = j + 1;
    }
    const QString numbers =
        numbered == 0 ? QString()
                      : (numbered == 1 ? QStringLiteral("page ") : QStringLiteral("pages "))
            + runs.join(QStringLiteral(", "));
    if (index && numbered > 0)
        return QStringLiteral("the index and ") + numbers;
    if (index)
        return QStringLiteral("the index");
    return numbered > 0 ? numbers : QStringLiteral("no page");
}

void warnOfMissingPage(const redadar::docstore& store, std::int32_t page, const QString& book)
{
    const std::vector<std::int32_t> pages = pagesOf(store);
    if (std::binary_search(pages.begin(), pages.end(), page))
        return;
    const QString missing =
        page == 0 ? QStringLiteral("no index") : QStringLiteral("no page ") + QString::number(page);
    // The temporary byte arrays live until the call ends, so the pointers stay valid while fprintf
    // reads them.
    std::fprintf(stderr, "fln: %s: warning: the book has %s; it has %s\n",
                 book.toLocal8Bit().constData(), missing.toLocal8Bit().constData(),
                 pagesInWords(pages).toLocal8Bit().constData());
}

}  // namespace fln
