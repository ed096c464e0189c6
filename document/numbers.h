// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace redadar {

// The leading-number rule: blanks, tabs and line breaks anywhere are skipped; then an
// optional sign, digits and at most one decimal point up to the first other character.
// No digits give 0. The result is always finite.
double leadingNumber(std::u16string_view text);

// A whole number as text: one blank before it when it is 0 or more, "-" when negative.
std::u16string numtext(std::int64_t n);

// To the nearest whole number, a half going to the even neighbour.
double roundHalfEven(double value);

// Both operands rounded, then divided and truncated toward zero.
// Empty when the divisor rounds to 0.
std::optional<double> wholeQuotient(double a, double b);

}  // namespace redadar
