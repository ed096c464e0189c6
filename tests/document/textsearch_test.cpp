// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "document/textsearch.h"

#include <gtest/gtest.h>

#include <random>
#include <string>

namespace redadar {
namespace {

TEST(FindText, AnswersAsFindDoesFromEveryStart)
{
    // Few letters, so that first and last characters match often without the middle.
    std::mt19937 random(3);
    const std::u16string letters = u"abあ";
    const std::u16string needles[] = {u"ab",        u"aba", u"abあa",
                                      u"aaaaaaaaa", u"b",   u"あbbbbbbbbbbbbbbbba"};
    for (int round = 0; round < 40; ++round) {
        std::u16string text;
        const int length = static_cast<int>(random() % 60);
        for (int i = 0; i < length; ++i)
            text += letters[random() % letters.size()];
        for (const std::u16string& needle : needles)
            for (std::size_t from = 0; from <= text.size() + 1; ++from)
                ASSERT_EQ(findText(text, needle, from),
                          std::u16string_view(text).find(needle, from))
                    << "text " << round << ", from " << from;
    }
}

}  // namespace
}  // namespace redadar
