// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <set>
#include <vector>

namespace redadar::test {

// Progress reports that rise to total, and from which the loading window computes every
// percentage and every bar width of its 3735-twip track on the way.
inline void expectEveryStepShown(const std::vector<std::int64_t>& positions, std::int64_t total)
{
    ASSERT_FALSE(positions.empty());
    for (std::size_t i = 1; i < positions.size(); ++i)
        ASSERT_GT(positions[i], positions[i - 1]);
    EXPECT_EQ(positions.back(), total);
    std::set<std::int64_t> percents, twips;
    for (std::int64_t p : positions) {
        percents.insert(100 * p / total);
        twips.insert(p * 3735 / total);
    }
    EXPECT_EQ(percents.size(), 101u);
    EXPECT_EQ(twips.size(), 3736u);
}

}  // namespace redadar::test
