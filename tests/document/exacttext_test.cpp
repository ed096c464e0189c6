// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "document/exacttext.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

namespace redadar {
namespace {

long minorFaults()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_minflt;
}

// The reader hands exactText a fill that moves whole pages of a decoded text into the
// string: memory the string had touched first would be paid for twice. A fill that writes
// two units of 32 MB costs a few pages (AddressSanitizer's shadow an eighth of them
// besides), never most of them.
TEST(ExactText, LeavesTheStringsMemoryForFillToWrite)
{
    constexpr std::size_t kUnits = std::size_t(16) << 20;
    constexpr long kPages = long(kUnits * sizeof(char16_t) / 4096);
    const long before = minorFaults();
    const std::u16string text = exactText(kUnits, [](char16_t* out) {
        out[0] = u'a';
        out[kUnits - 1] = u'z';
    });
    const long faults = minorFaults() - before;
    ASSERT_EQ(text.size(), kUnits);
    EXPECT_EQ(text.front(), u'a');
    EXPECT_EQ(text.back(), u'z');
    EXPECT_LT(faults, kPages / 4) << faults << " page faults for " << kPages << " pages";
}

}  // namespace
}  // namespace redadar
