// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstddef>
#include <string_view>

#include "document/segmentscan.h"

// A ">" inside a text run closes a segment that began at the last "<", over the text
// already listed: a few kilobytes of such overlapping tags make a text of millions of
// characters, and a harness that then does much per character spends its run going over
// the same code again. Such a harness passes over a book whose segments would hold more
// characters than its joined text has, and kSpareCharacters besides.
inline constexpr std::size_t kSpareCharacters = std::size_t(1) << 16;

// Whether the book whose joined text is given stays within that bound; one the scan
// refuses does (refusing it is cheap).
inline bool withinTextBound(std::u16string_view joined)
{
    redadar::SegmentScanner scanner;
    if (scanner.feed(joined) || scanner.finish())
        return true;
    return redadar::totalLength(scanner.spans()) <= joined.size() + kSpareCharacters;
}
