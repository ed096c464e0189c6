// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace fln::epub {

// The colour of a font tag as 0xRRGGBB. Font tags are written
// font color="#RRGGBB" size="NN": a "#" at character 13 and six hexadecimal digits at
// characters 14 to 19, read at those positions like every other field of the format.
// None when the tag has no such field there.
std::optional<std::uint32_t> fontColour(std::u16string_view tag);

}  // namespace fln::epub
