// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "view/viewport.h"

#include <cstdint>

namespace redadar::view {

std::vector<int> arrowKeyValues(ArrowKey key, int maximum, int value)
{
    std::vector<int> values;
    // Wide enough that maximum - value and value + 5 cannot overflow.
    std::int64_t current = value;
    const std::int64_t max = maximum;
    // The scroll bar raises its Change event only when its value changes, so a rule
    // that sets the value it already has sets nothing here.
    auto set = [&](std::int64_t v) {
        if (v == current)
            return;
        current = v;
        values.push_back(static_cast<int>(v));
    };
    // Each rule reads the value afresh and sees what the rules before it did.
    if (key == ArrowKey::Down && max - current >= 5)
        set(current + 5);
    if (key == ArrowKey::Up && current >= 5)
        set(current - 5);
    if (key == ArrowKey::Down && max - current < 5)
        set(max);
    if (key == ArrowKey::Up && current < 5)
        set(0);
    return values;
}

}  // namespace redadar::view
