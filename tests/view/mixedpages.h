// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <random>
#include <string>

#include "pagebuilder.h"

namespace redadar::test {

// A page of text and picture elements in every alignment, from a seed: sizes that give
// no line, runs of every width of character (and none), picture heights that are
// fractional, negative or far beyond 2^53, and now and then no closing marker.
inline Page mixedPage(unsigned seed, std::u16string_view picture = u"garden.bmp")
{
    std::mt19937 random(seed);
    const auto pick = [&](int n) { return static_cast<int>(random() % unsigned(n)); };
    static const std::u16string kSizes[] = {u"12", u"09", u"24", u"00", u"1", u"7.", u"48"};
    static const std::u16string kHeights[] = {u"30", u"10.5", u"-40", u"0", u"1e17", u"7.25"};
    static const char16_t kCharacters[] = {u'a', u'あ', u'ｱ', u'漢', u' ', u'\xDC85', u'\x2603'};
    Segments segments;
    const int elements = 1 + pick(12);
    for (int e = 0; e < elements; ++e) {
        switch (pick(4)) {
        case 0: segments.push_back(alignTag(u"lcrx"[pick(4)])); break;
        case 1:
            segments.push_back(imageTag(picture, kHeights[pick(6)], std::u16string(u"40")));
            break;
        default: {
            segments.push_back(fontTag(kSizes[pick(7)]));
            std::u16string run;
            const int length = pick(3) == 0 ? pick(4) : pick(600);
            for (int i = 0; i < length; ++i)
                run += kCharacters[pick(7)];
            if (!run.empty())
                segments.push_back(run);
        }
        }
    }
    return pageOf(segments, pick(8) == 0 ? 0 : 6);
}

}  // namespace redadar::test
