// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "document/docstore.h"
#include "document/markup.h"

namespace redadar::view {

// The view's measures that the page arithmetic reads.
struct ViewMeasures {
    double outerWidth = 401.02;  // Picture1.Width, in the main window's units
    int innerWidth = 401;        // Picture1.ScaleWidth, pixels
    int innerHeight = 255;       // Picture1.ScaleHeight, pixels
};

// One drawing operation on the canvas, in drawing order. Its text (a text op's line, an
// image op's file name as written) is a run of the drawing's text: see lineText.
struct DrawOp {
    enum class Kind : std::uint8_t { Text, Image };
    Kind kind = Kind::Text;
    std::uint16_t slot = 0;    // text: the page slot of the text run it draws
    std::uint16_t offset = 0;  // text: where the line starts within that run
    std::uint32_t start = 0;   // the text's first character in the drawing's text
    std::uint32_t length = 0;
    double x = 0;  // text: the pen, exact; image: rounded destination
    double y = 0;
    std::int64_t w = 0;  // image only: rounded size of the copy
    std::int64_t h = 0;
};

// A content element as the drawing pass took it, for readers other than the canvas:
// where its segments lie in the page text and which operations it drew.
struct Element {
    enum class Kind : std::uint8_t { Text, Picture };
    Kind kind = Kind::Text;
    // As the alignment tags before it left it; none until one names l, c or r.
    std::optional<Alignment> align;
    int slot = 0;            // the tag's page slot
    std::size_t tagPos = 0;  // the tag's segment in the page text
    std::size_t tagLen = 0;
    std::size_t textPos = 0;  // text: the run that follows the tag, as the pass read it
    std::size_t textLen = 0;
    double size = 0;          // text: the point size read from the tag
    bool lined = true;        // text: false when that size gives no line capacity
    std::size_t firstOp = 0;  // its operations: ops[firstOp, firstOp + opCount)
    std::size_t opCount = 0;
    // text: how its lines are placed, fixed before the first is printed (see lineOps)
    double unit = 0;             // pixels per byte
    std::int64_t perLine = 0;    // bytes a line holds; 0 when not lined
    std::int64_t lineCount = 0;  // lines printed, empty ones included
    double penX = 0;             // the pen as the element starts
    double penY = 0;
};

// Whether a drawing lists its text lines among its ops, or leaves them to lineOps.
// Only the lines of the part shown are ever needed to paint, and a page of millions of
// characters has hundreds of thousands of them.
enum class TextOps { Listed, Deferred };

// A laid-out page.
struct Drawing {
    std::int64_t vheight = 10;       // the estimate, before clamping into the store
    std::int64_t scrollMax = 0;      // not capped at 32767
    int canvasWidth = 405;           // outer: innerWidth + 4
    std::int64_t canvasHeight = 14;  // outer: vheight + 4
    double placeWidth = 401;         // the inner width that alignment places lines in
    TextOps textOps = TextOps::Listed;
    // Every op in drawing order; with deferred text ops, only the picture copies, each
    // text element's lines belonging between the ops before and after its firstOp.
    std::vector<DrawOp> ops;
    std::vector<Element> elements;  // in page order, one per picture and text element
    // The characters the ops' texts are cut from. layoutPage leaves it viewing the page
    // text it was given, without a copy: the drawing is good only while that text lives
    // unchanged. visual makes the drawing share the store's page text, which outlives
    // any change of the store; ownText gives it a copy of its own.
    std::u16string_view text;
    std::shared_ptr<const std::u16string> ownedText;  // what keeps text alive, if anything
};

// The text of an op: a text op's line, an image op's file name. Empty where the op
// lies outside the drawing's text.
std::u16string_view lineText(const Drawing& drawing, const DrawOp& op);

// Makes the drawing hold its own copy of its text.
void ownText(Drawing& drawing);

// Appends the ops of a text element's lines, in order, as a drawing with listed text
// ops holds them.
void lineOps(const Drawing& drawing, const Element& element, std::vector<DrawOp>& out);

// The pen's y after n lines from y, as printing them one after another leaves it.
double afterLines(double y, std::int64_t n);

// Visits every op of the drawing in drawing order, deferred lines included.
void forEachOp(const Drawing& drawing, const std::function<void(const DrawOp&)>& visit);

// Pixels a byte of a line takes at a font tag's point size.
double unitWidth(double size);

// The bytes a line holds across a width at unit width u: the whole-number quotient,
// minus 1. None when u rounds to 0 (zeroUnit) or when no byte fits.
struct LineCapacity {
    std::int64_t bytes = 0;
    bool zeroUnit = false;
    bool usable() const { return bytes > 0; }
};
LineCapacity lineCapacity(double width, double u);

// Lays out a page: the height estimate, the scroll range and the drawing pass. The
// estimate counts a run's bytes by character ranges alone (sjis::byteLengthByRange), as
// every text in the store allows: all its characters are ones the code page holds.
Drawing layoutPage(std::u16string_view pagetext, const LengthTable& pagelen,
                   const ViewMeasures& measures, TextOps textOps = TextOps::Listed);

// layoutPage on the store's page; stores vheight, clamped to 32 bits.
Drawing visual(docstore& store, const ViewMeasures& measures, TextOps textOps = TextOps::Listed);

}  // namespace redadar::view
