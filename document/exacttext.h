// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstddef>
#include <functional>
#include <string>

namespace redadar {

// A string of exactly n units whose units fill writes, all of them: the memory is not
// zero-filled first, so that fill may also put pages of its own in place.
std::u16string exactText(std::size_t n, const std::function<void(char16_t*)>& fill);

}  // namespace redadar
