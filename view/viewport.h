// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstdint>
#include <vector>

namespace redadar::view {

inline constexpr int kScrollStep = 10;  // canvas pixels per scroll step

// The two keys that scroll the view.
enum class ArrowKey { Up, Down };

// The first canvas row that shadow(per) shows.
inline std::int64_t bandTop(std::int64_t per)
{
    return kScrollStep * per;
}

// The Up and Down rules: the scroll bar values they set, in order (empty when none).
std::vector<int> arrowKeyValues(ArrowKey key, int maximum, int value);

}  // namespace redadar::view
