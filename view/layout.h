// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "document/docstore.h"

namespace redadar::view {

// The view's measures that the page arithmetic reads.
struct ViewMeasures {
    double outerWidth = 401.02;  // Picture1.Width, in the main window's units
    int innerWidth = 401;        // Picture1.ScaleWidth, pixels
    int innerHeight = 255;       // Picture1.ScaleHeight, pixels
};

// One drawing operation on the canvas, in drawing order.
struct DrawOp {
    enum class Kind { Text, Image };
    Kind kind = Kind::Text;
    double x = 0;             // text: the pen, exact; image: rounded destination
    double y = 0;
    std::int64_t w = 0;       // image only: rounded size of the copy
    std::int64_t h = 0;
    std::u16string text;      // text: the line; image: the file name as written
};

// A laid-out page.
struct Drawing {
    std::int64_t vheight = 10;      // the estimate, before clamping into the store
    std::int64_t scrollMax = 0;     // not capped at 32767
    int canvasWidth = 405;          // outer: innerWidth + 4
    std::int64_t canvasHeight = 14; // outer: vheight + 4
    std::vector<DrawOp> ops;
};

// The line a text operation prints.
inline std::u16string_view lineText(const Drawing&, const DrawOp& op) { return op.text; }

// Lays out a page: the height estimate, the scroll range and the drawing pass.
Drawing layoutPage(std::u16string_view pagetext, const LengthTable& pagelen,
                   const ViewMeasures& measures);

// layoutPage on the store's page; stores vheight, clamped to 32 bits.
Drawing visual(docstore& store, const ViewMeasures& measures);

}  // namespace redadar::view
