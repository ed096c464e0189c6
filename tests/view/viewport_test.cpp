// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "view/viewport.h"

#include <gtest/gtest.h>

#include <limits>
#include <vector>

namespace redadar::view {
namespace {

struct KeyCase {
    int key;
    int maximum;
    int value;
    std::vector<int> values;  // every change, in order
};

TEST(ArrowKeys, RulesInOrder) {
    constexpr int kIntMax = std::numeric_limits<int>::max();
    const std::vector<KeyCase> cases = {
        {kKeyDown, 77, 70, {75, 77}},  // rule 1, then rule 3 on the new value
        {kKeyDown, 77, 67, {72}},
        {kKeyDown, 77, 72, {77}},      // fewer than 5 left: straight to the maximum
        {kKeyDown, 77, 77, {}},        // already there: no change, no redraw
        {kKeyUp, 77, 9, {4, 0}},
        {kKeyUp, 77, 10, {5}},
        {kKeyUp, 77, 3, {0}},
        {kKeyUp, 77, 0, {}},
        {kKeyDown, 0, 0, {}},
        {kKeyUp, 0, 0, {}},
        {kKeyDown, 77, 80, {77}},      // a value above the maximum comes down to it
        {kKeyDown, kIntMax, kIntMax - 6, {kIntMax - 1, kIntMax}},
        {kKeyDown, kIntMax, 0, {5}},
        {37, 77, 40, {}},              // other keys are ignored
        {39, 77, 40, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(arrowKeyValues(c.key, c.maximum, c.value), c.values)
            << "key " << c.key << " maximum " << c.maximum << " value " << c.value;
    }
}

}  // namespace
}  // namespace redadar::view
