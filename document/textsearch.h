// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstddef>
#include <string_view>

namespace redadar {

// The first place at or after from where needle occurs in text, or npos: what
// std::u16string_view::find answers, found eight characters at a time where the
// processor allows, for searches over whole pages of millions of characters.
std::size_t findText(std::u16string_view text, std::u16string_view needle, std::size_t from = 0);

}  // namespace redadar
