// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "document/docstore.h"

namespace redadar::view {

// Copies the segments strictly between the last segment equal to opening and the
// last equal to closing into pagetext/pagelen, the closing marker's length after
// them; an empty page when either is missing or the closing one comes first.
void selectRun(docstore& store, std::u16string_view opening, std::u16string_view closing);

// The store's side of going to the index: the index run selected, pageno 0.
void goindex(docstore& store);

// Page n made the page on show, as a page turn onto it would (n 0: the index, as
// goindex): its run selected and pageno n.
void selectPage(docstore& store, std::int32_t n);

// hpages read as a decimal number (blanks around it and a fraction allowed),
// truncated to a whole page count; anything else counts as 0.
long long pageCount(std::u16string_view hpages);

// hpages as the number it reads as, fraction kept; empty when it is no decimal number.
std::optional<double> pageCountValue(std::u16string_view hpages);

enum class Turn { Previous, Next };

// The store's side of a page turn: the previous or the next page, within 1 and the
// page count. Returns false, changing nothing, when the page stays.
bool gopage(docstore& store, Turn turn);

}  // namespace redadar::view
