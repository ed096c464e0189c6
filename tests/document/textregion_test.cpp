// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "document/textregion.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <sstream>
#include <string>

#include "document/exacttext.h"

namespace redadar {
namespace {

// The kB of huge pages backing the mapping that holds address, from /proc/self/smaps.
long hugePagesAt(const void* address)
{
    const auto at = reinterpret_cast<std::uintptr_t>(address);
    std::ifstream smaps("/proc/self/smaps");
    bool inside = false;
    for (std::string line; std::getline(smaps, line);) {
        std::uintptr_t from = 0;
        std::uintptr_t to = 0;
        char dash = 0;
        std::istringstream range(line);
        if (range >> std::hex >> from >> dash >> to && dash == '-') {
            inside = from <= at && at < to;
            continue;
        }
        if (inside && line.rfind("AnonHugePages:", 0) == 0)
            return std::stol(line.substr(14));
    }
    return -1;
}

char16_t unitAt(std::size_t i)
{
    return static_cast<char16_t>(0x3000 + i % 0x5000);
}

// The reader moves a large book's decoded text into the store's string. Its region's
// huge pages must arrive whole: a region and a string that sit differently within their
// huge pages make the kernel split every one of them to move it. 40 MB, so that malloc maps
// the string apart whatever blocks it was given and freed before.
TEST(TextRegion, ALargeTextsHugePagesMoveWholeIntoItsString)
{
    constexpr std::size_t kUnits = std::size_t(20) << 20;
    const TextRegion region(kUnits + kTextOffset);
    ASSERT_NE(region.data(), nullptr);
    char16_t* const text = region.data() + kTextOffset;
    for (std::size_t i = 0; i < kUnits; ++i)
        text[i] = unitAt(i);
    const long before = hugePagesAt(text + kUnits / 2);
    const std::u16string moved = exactText(
        kUnits, [&](char16_t* out) { moveInto(out, text, kUnits); }, movableCapacity(kUnits));

    ASSERT_EQ(moved.size(), kUnits);
    std::size_t wrong = 0;
    for (std::size_t i = 0; i < kUnits; ++i)
        wrong += moved[i] != unitAt(i);
    EXPECT_EQ(wrong, 0u);
    if (before <= 0)
        GTEST_SKIP() << "the system gave the region no huge pages";
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
    GTEST_SKIP() << "a sanitizer's allocator maps the string a way of its own";
#endif
    // All but the first and last of the string's huge pages, which it shares with the head
    // and the tail that were copied or moved page by page.
    constexpr long kWholeKb = long(kUnits * sizeof(char16_t) >> 10) - 2 * 2048;
    EXPECT_GE(hugePagesAt(moved.data() + kUnits / 2), kWholeKb)
        << "the region had " << before << " kB of huge pages";
}

}  // namespace
}  // namespace redadar
