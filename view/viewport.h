// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstdint>
#include <vector>

namespace redadar::view {

inline constexpr int kScrollStep = 10;   // canvas pixels per scroll step
inline constexpr int kKeyDown = 40;
inline constexpr int kKeyUp = 38;

// The first canvas row that shadow(per) shows.
inline std::int64_t bandTop(std::int64_t per) { return kScrollStep * per; }

// The Up and Down rules: the scroll bar values they set, in order (empty when none).
std::vector<int> arrowKeyValues(int keyCode, int maximum, int value);

}  // namespace redadar::view
