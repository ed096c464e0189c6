// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "view/pageselect.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <limits>
#include <string>

#include "document/segments.h"

namespace redadar::view {
namespace {

bool isBlank(char16_t c)
{
    return c == u' ' || c == u'\t';
}

}  // namespace

void selectRun(docstore& store, std::u16string_view opening, std::u16string_view closing)
{
    int openSlot = 0;
    int closeSlot = 0;
    std::int64_t contentStart = 0;  // first character after the last opening marker
    std::int64_t contentEnd = 0;    // first character of the last closing marker
    // Every match replaces the one before it, so the walk always runs to the end. The
    // store is not trusted to match its own length table: segments are cut at its end.
    for (const Segment& s : Segments(store.doctext, store.doclen)) {
        if (s.text == opening) {
            openSlot = s.slot;
            contentStart = s.pos + s.length;
        } else if (s.text == closing) {
            closeSlot = s.slot;
            contentEnd = s.pos;
        }
    }

    store.pagetext.clear();
    store.pagelen.fill(0);
    if (openSlot == 0 || closeSlot <= openSlot)
        return;

    // The run stays the page's whatever becomes of doctext: they share the characters.
    store.pagetext =
        TextRun::of(store.doctext, textRun(store.doctext, contentStart, contentEnd - contentStart));
    // The closing marker's length comes along as the last entry: the renderer draws a
    // segment only while the slot after it is non-zero.
    for (int k = openSlot + 1; k <= closeSlot; ++k)
        store.pagelen[k - openSlot] = store.doclen[k];
}

void goindex(docstore& store)
{
    selectRun(store, kIndexOpening, kIndexClosing);
    store.pageno = 0;
}

void selectPage(docstore& store, std::int32_t n)
{
    if (n == 0) {
        goindex(store);
        return;
    }
    // The markers are made before anything changes: a shortage of memory on the way
    // leaves the page on show as it was.
    const std::u16string opening = pageOpening(n);
    const std::u16string closing = pageClosing(n);
    selectRun(store, opening, closing);
    store.pageno = n;
}

std::optional<double> pageCountValue(std::u16string_view hpages)
{
    while (!hpages.empty() && isBlank(hpages.front()))
        hpages.remove_prefix(1);
    while (!hpages.empty() && isBlank(hpages.back()))
        hpages.remove_suffix(1);

    std::string ascii;
    ascii.reserve(hpages.size());
    bool digits = false;
    bool point = false;
    for (std::size_t i = 0; i < hpages.size(); ++i) {
        const char16_t c = hpages[i];
        if (c >= u'0' && c <= u'9') {
            digits = true;
        } else if (c == u'.' && !point) {
            point = true;
        } else if ((c == u'+' || c == u'-') && i == 0) {
            if (c == u'+')
                continue;  // from_chars takes no plus sign
        } else {
            return std::nullopt;
        }
        ascii.push_back(static_cast<char>(c));
    }
    if (!digits)
        return std::nullopt;

    // from_chars, unlike strtod, ignores the locale the GUI sets.
    double value = 0;
    const auto [end, error] = std::from_chars(ascii.data(), ascii.data() + ascii.size(), value);
    if (error == std::errc::result_out_of_range) {
        return ascii.front() == '-' ? -std::numeric_limits<double>::max()
                                    : std::numeric_limits<double>::max();
    }
    if (error != std::errc() || end != ascii.data() + ascii.size())
        return std::nullopt;
    return value;
}

long long pageCount(std::u16string_view hpages)
{
    const double value = pageCountValue(hpages).value_or(0);
    constexpr double kLimit = 9.0e18;  // inside long long
    return static_cast<long long>(std::clamp(value, -kLimit, kLimit));
}

bool gopage(docstore& store, Turn turn)
{
    // The count is compared as the number it reads as, fraction included: with
    // "3.7" page 4 is still reachable from page 3.
    const double count = pageCountValue(store.hpages).value_or(0);
    if (turn == Turn::Next) {
        if (store.pageno >= count || store.pageno == std::numeric_limits<std::int32_t>::max()) {
            return false;
        }
        selectPage(store, store.pageno + 1);
    } else {
        if (store.pageno <= 1)
            return false;
        selectPage(store, store.pageno - 1);
    }
    return true;
}

}  // namespace redadar::view
