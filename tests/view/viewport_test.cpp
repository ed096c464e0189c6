// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "view/viewport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace redadar::view {
namespace {

struct KeyCase {
    ArrowKey key;
    int maximum;
    int value;
    std::vector<int> values;  // every change, in order
};

TEST(ArrowKeys, RulesInOrder)
{
    constexpr int kIntMax = std::numeric_limits<int>::max();
    const std::vector<KeyCase> cases = {
        {ArrowKey::Down, 77, 70, {75, 77}},  // rule 1, then rule 3 on the new value
        {ArrowKey::Down, 77, 67, {72}},
        {ArrowKey::Down, 77, 72, {77}},  // fewer than 5 left: straight to the maximum
        {ArrowKey::Down, 77, 77, {}},    // already there: no change, no redraw
        {ArrowKey::Up, 77, 9, {4, 0}},
        {ArrowKey::Up, 77, 10, {5}},
        {ArrowKey::Up, 77, 3, {0}},
        {ArrowKey::Up, 77, 0, {}},
        {ArrowKey::Down, 0, 0, {}},
        {ArrowKey::Up, 0, 0, {}},
        {ArrowKey::Down, 77, 80, {77}},  // a value above the maximum comes down to it
        {ArrowKey::Down, kIntMax, kIntMax - 6, {kIntMax - 1, kIntMax}},
        {ArrowKey::Down, kIntMax, 0, {5}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(arrowKeyValues(c.key, c.maximum, c.value), c.values)
            << "key " << (c.key == ArrowKey::Down ? "Down" : "Up") << " maximum " << c.maximum
            << " value " << c.value;
    }
}

}  // namespace
}  // namespace redadar::view
