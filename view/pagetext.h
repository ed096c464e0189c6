// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "view/layout.h"

namespace redadar::view {

// The text a page shows, as a screen reader reads it: every printed line in drawing
// order, empty lines included, joined by line feeds.
std::u16string pageText(const Drawing& drawing);

// Where each line of pageText was printed: its first character in that text, its
// length, the pen it was printed at (its top left, in canvas pixels), and the page slot
// of the text run it was cut from (the lines of one run are one paragraph).
struct PageLine {
    std::size_t start = 0;
    std::size_t length = 0;
    std::uint16_t slot = 0;
    double x = 0;
    double y = 0;
};
std::vector<PageLine> pageLines(const Drawing& drawing);

}  // namespace redadar::view
