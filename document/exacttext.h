// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace redadar {

// A string of exactly n units whose units fill writes, all of them: the memory is not
// zero-filled first, so that fill may also put pages of its own in place. capacity, where
// larger than n, is the string's capacity.
std::u16string exactText(std::size_t n, const std::function<void(char16_t*)>& fill,
                         std::size_t capacity = 0);

}  // namespace redadar
