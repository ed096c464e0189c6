// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// A page is laid out in two passes over its segments.
//
// The estimate starts at 10 pixels. Every segment whose page text begins with "font"
// adds 16 pixels for each K bytes of the following segment, plus one line and a gap of
// 10; K, the bytes a line holds, comes from the view's outer width and the unit width
// u = 2 * size / 3 read from the tag's characters 28 and 29. A scan of the whole page
// text then adds, for every "img src", the value of the first height="..." after it
// plus 10.
//
// The drawing pass walks the segments again with a pen starting at (0, 10). Alignment
// tags set the alignment for the rest of the page, image tags record a picture copy and
// move the pen down by its height plus 10, and font tags print their text run in L
// lines, L fixed beforehand from the canvas's outer width. A line grows while the two
// characters after it would still leave it under K bytes, so it stops short of the
// capacity; lines past the end of the text are printed empty and text left over after
// L lines is not drawn.
#include "view/layout.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

#include "document/numbers.h"
#include "document/sjis.h"

namespace redadar::view {
namespace {

constexpr double kLineHeight = 16;  // the design font's line at 96 pixels per inch
constexpr double kGap = 10;         // after every element, and the pen's starting y
// Every coordinate and height stays within this, so sums stay finite and fit 64 bits.
constexpr double kCoordLimit = 4.0e18;
constexpr std::size_t kNone = std::u16string_view::npos;

double bounded(double v) {
    if (std::isnan(v)) return 0;
    return std::clamp(v, -kCoordLimit, kCoordLimit);
}

std::int64_t rounded(double v) { return static_cast<std::int64_t>(roundHalfEven(bounded(v))); }

// The len characters of text from pos, cut at its end; empty outside it.
std::u16string_view textRun(std::u16string_view text, std::int64_t pos, std::int64_t len) {
    const auto size = static_cast<std::int64_t>(text.size());
    if (pos < 0 || len <= 0 || pos >= size) return {};
    return text.substr(static_cast<std::size_t>(pos),
                       static_cast<std::size_t>(std::min(len, size - pos)));
}

// Slot k of the table; nothing follows slot 10000.
std::int64_t slot(const LengthTable& lengths, int k) {
    return k >= 1 && k <= kMaxSegments ? lengths[static_cast<std::size_t>(k)] : 0;
}

// The point size at the tag's characters 28 and 29, here read from text that may run on
// past the tag's own end.
double pointSize(std::u16string_view from) { return leadingNumber(textRun(from, 27, 2)); }

double unitWidth(double size) { return 2 * size / 3; }

// Bytes per line for a width; empty when u rounds to 0 or the capacity is not positive.
std::optional<std::int64_t> capacity(double width, double u) {
    const std::optional<double> q = wholeQuotient(bounded(width), u);
    if (!q) return std::nullopt;
    const std::int64_t k = static_cast<std::int64_t>(bounded(*q)) - 1;
    if (k <= 0) return std::nullopt;
    return k;
}

double estimateText(std::u16string_view page, const LengthTable& lengths, double outerWidth) {
    double vheight = kGap;
    std::int64_t pos = 0;
    for (int k = 1; k <= kMaxSegments && lengths[static_cast<std::size_t>(k)] != 0; ++k) {
        const std::int64_t len = lengths[static_cast<std::size_t>(k)];
        // Read from the page text, not cut at the segment's end.
        if (textRun(page, pos, 4) == u"font") {
            const double u = unitWidth(pointSize(page.substr(static_cast<std::size_t>(pos))));
            const std::int64_t bytes = sjis::byteLength(textRun(page, pos + len, slot(lengths, k + 1)));
            const std::optional<std::int64_t> perLine = capacity(outerWidth, u);
            const std::int64_t lines = perLine ? bytes / *perLine + 1 : 1;
            vheight += kLineHeight * static_cast<double>(lines) + kGap;
        }
        pos += len;
    }
    return vheight;
}

// First occurrence of a needle at or after a start that never decreases between calls.
// The last answer is kept, so a run of searches scans the text about once in all.
class ForwardSearch {
public:
    ForwardSearch(std::u16string_view text, std::u16string_view needle) : text_(text), needle_(needle) {}

    std::size_t next(std::size_t start) {
        const bool stillValid = searched_ && start >= from_ && (found_ == kNone || found_ >= start);
        if (!stillValid) {
            found_ = start <= text_.size() ? text_.find(needle_, start) : kNone;
            from_ = start;
            searched_ = true;
        }
        return found_;
    }

private:
    std::u16string_view text_;
    std::u16string_view needle_;
    bool searched_ = false;
    std::size_t from_ = 0;
    std::size_t found_ = kNone;
};

double estimatePictures(std::u16string_view page, double vheight) {
    // Positions are tried up to the page's byte length - 7. That limit never decides
    // anything: an "img src" with a height="..." after it starts at least 14 characters
    // before the end, and the byte length is never below the character count.
    ForwardSearch heightAt(page, u"height=\"");
    ForwardSearch quoteAt(page, u"\"");
    std::size_t valueOf = kNone;  // the height whose value is cached
    double value = 0;
    for (std::size_t i = page.find(u"img src"); i != kNone; i = page.find(u"img src", i + 1)) {
        const std::size_t h = heightAt.next(i + 6);
        if (h == kNone) break;  // no later "img src" finds one either
        if (h != valueOf) {
            // The closing quote is looked for from one character after the value's start;
            // without one the value runs to the end of the page text.
            const std::size_t q = quoteAt.next(h + 9);
            const std::size_t end = q == kNone ? page.size() : q;
            value = leadingNumber(page.substr(h + 8, end - (h + 8)));
            valueOf = h;
        }
        vheight = bounded(roundHalfEven(vheight + value + kGap));
    }
    return vheight;
}

// The value that starts offset characters after the first occurrence of word (counted
// as the 1-based position a missing word gives as 0) and runs up to the next double
// quote or the end of the tag.
double tagValue(std::u16string_view tag, std::u16string_view word, std::size_t offset) {
    const std::size_t at = tag.find(word);
    const std::size_t start = (at == kNone ? 0 : at + 1) + offset - 1;
    const std::u16string_view rest = start < tag.size() ? tag.substr(start) : std::u16string_view{};
    return leadingNumber(rest.substr(0, rest.find(u'"')));
}

// The offset of a view into the page text, where the view lies within it.
std::uint32_t offsetIn(std::u16string_view page, std::u16string_view part) {
    if (part.empty()) return 0;
    return static_cast<std::uint32_t>(part.data() - page.data());
}

std::u16string_view pictureName(std::u16string_view tag) {
    const std::u16string_view rest = tag.size() > 9 ? tag.substr(9) : std::u16string_view{};
    return rest.substr(0, rest.find(u'"'));
}

class DrawingPass {
public:
    DrawingPass(const ViewMeasures& measures, int canvasWidth, std::u16string_view page,
                std::vector<DrawOp>& ops)
        : innerWidth_(measures.innerWidth), canvasWidth_(canvasWidth), page_(page), ops_(ops) {}

    void alignment(std::u16string_view tag) {
        if (tag.size() < 10) return;
        switch (tag[9]) {
        case u'l': align_ = Align::Left; break;
        case u'c': align_ = Align::Centre; break;
        case u'r': align_ = Align::Right; break;
        default: break;
        }
    }

    void picture(std::u16string_view tag) {
        const double h = tagValue(tag, u"height", 8);
        const double w = tagValue(tag, u"width", 7);
        switch (align_) {
        case Align::Unset: break;
        case Align::Left: x_ = 10; break;
        case Align::Centre: x_ = wholeQuotient(innerWidth_ - w, 2).value_or(0); break;
        case Align::Right: x_ = innerWidth_ - w - 10; break;
        }
        x_ = bounded(x_);
        DrawOp op;
        op.kind = DrawOp::Kind::Image;
        op.x = static_cast<double>(rounded(x_));
        op.y = static_cast<double>(rounded(y_));
        op.w = rounded(w);
        op.h = rounded(h);
        const std::u16string_view name = pictureName(tag);
        op.start = offsetIn(page_, name);
        op.length = static_cast<std::uint32_t>(name.size());
        ops_.push_back(op);
        y_ = bounded(y_ + h + kGap);
    }

    Align align() const { return align_; }

    // Returns whether the element had a usable line capacity.
    bool textElement(double size, std::u16string_view text, int slot) {
        slot_ = static_cast<std::uint16_t>(slot);
        run_ = text;
        const double u = unitWidth(size);
        const std::optional<std::int64_t> perLine = capacity(canvasWidth_, u);
        if (!perLine) {
            // No usable capacity: one empty line, so the page still moves on as estimated.
            placeLine(u, 0);
            print({});
        } else {
            printLines(text, u, *perLine);
        }
        y_ = bounded(y_ + kGap);
        return perLine.has_value();
    }

private:
    void printLines(std::u16string_view text, double u, std::int64_t perLine) {
        const std::int64_t lineCount = sjis::byteLength(text) / perLine + 1;
        std::size_t start = 0;
        for (std::int64_t line = 0; line < lineCount; ++line) {
            // ahead: bytes of the n + 2 characters from start, kept as n grows; each
            // character's byte length is looked up once.
            std::size_t n = 1;
            const std::size_t size = text.size();
            int b0 = start < size ? sjis::charBytes(text[start]) : 0;
            int b1 = start + 1 < size ? sjis::charBytes(text[start + 1]) : 0;
            int b2 = start + 2 < size ? sjis::charBytes(text[start + 2]) : 0;
            std::int64_t bytes = b0;  // of the n characters so far
            std::int64_t ahead = b0 + b1 + b2;
            while (start + n < size && ahead < perLine) {
                ++n;
                bytes += b1;
                b1 = b2;
                b2 = start + n + 1 < size ? sjis::charBytes(text[start + n + 1]) : 0;
                ahead += b2;
            }
            if (start >= size) bytes = 0;
            const std::u16string_view cut = textRun(text, static_cast<std::int64_t>(start),
                                                    static_cast<std::int64_t>(n));
            placeLine(u, cut.empty() ? 0 : bytes);
            print(cut);
            start += n;
        }
    }

    void placeLine(double u, std::int64_t bytes) {
        const double b = static_cast<double>(bytes);
        switch (align_) {
        case Align::Unset: break;  // printing has left the pen at x = 0
        case Align::Left: x_ = u; break;
        case Align::Centre: x_ = wholeQuotient(innerWidth_ - u * b, 2).value_or(0); break;
        case Align::Right: x_ = innerWidth_ - u * (b + 1); break;
        }
        x_ = bounded(x_);
    }

    void print(std::u16string_view line) {
        DrawOp op;
        op.kind = DrawOp::Kind::Text;
        op.slot = slot_;
        op.x = x_;
        op.y = y_;
        op.start = offsetIn(page_, line);
        op.length = static_cast<std::uint32_t>(line.size());
        op.offset = line.empty() ? 0 : static_cast<std::uint16_t>(line.data() - run_.data());
        ops_.push_back(op);
        x_ = 0;
        y_ = bounded(y_ + kLineHeight);
    }

    double innerWidth_;
    double canvasWidth_;
    std::u16string_view page_;
    std::vector<DrawOp>& ops_;
    std::u16string_view run_;  // the text run being printed
    std::uint16_t slot_ = 0;
    Align align_ = Align::Unset;
    double x_ = 0;
    double y_ = kGap;
};

}  // namespace

Drawing layoutPage(std::u16string_view pagetext, const LengthTable& pagelen,
                   const ViewMeasures& measures) {
    Drawing drawing;
    const double estimate = estimatePictures(pagetext, estimateText(pagetext, pagelen, measures.outerWidth));
    drawing.vheight = rounded(estimate);

    const std::int64_t overView = drawing.vheight - measures.innerHeight;
    drawing.scrollMax = overView > 0
        ? std::min<std::int64_t>(overView / 10, std::numeric_limits<std::int32_t>::max())
        : 0;

    // The canvas keeps at least its border when the estimate is negative (negative
    // picture heights); a negative size cannot be made.
    drawing.canvasWidth = static_cast<int>(std::clamp<std::int64_t>(
        std::int64_t{measures.innerWidth} + 4, 4, std::numeric_limits<int>::max()));
    drawing.canvasHeight = std::max<std::int64_t>(drawing.vheight, 0) + 4;

    drawing.text = pagetext;
    DrawingPass pass(measures, drawing.canvasWidth, pagetext, drawing.ops);
    std::int64_t pos = 0;
    // A segment is drawn only while the slot after it is non-zero: the page's last
    // segment relies on the closing marker's length stored after it.
    for (int k = 1; k < kMaxSegments && pagelen[static_cast<std::size_t>(k)] != 0 &&
                    pagelen[static_cast<std::size_t>(k) + 1] != 0;
         ++k) {
        const std::int64_t len = pagelen[static_cast<std::size_t>(k)];
        const std::u16string_view segment = textRun(pagetext, pos, len);
        const std::u16string_view head = segment.substr(0, 4);
        Element element;
        element.align = pass.align();
        element.tagPos = static_cast<std::size_t>(pos);
        element.tagLen = segment.size();
        element.firstOp = drawing.ops.size();
        if (head == u"p al") {
            pass.alignment(segment);
        } else if (head == u"img ") {
            element.kind = Element::Kind::Picture;
            pass.picture(segment);
            element.opCount = 1;
            drawing.elements.push_back(element);
        } else if (head == u"font") {
            const std::u16string_view text = textRun(pagetext, pos + len, slot(pagelen, k + 1));
            element.kind = Element::Kind::Text;
            element.textPos = text.empty() ? 0 : static_cast<std::size_t>(text.data() - pagetext.data());
            element.textLen = text.size();
            element.size = pointSize(segment);
            element.lined = pass.textElement(element.size, text, k + 1);
            element.opCount = drawing.ops.size() - element.firstOp;
            drawing.elements.push_back(element);
        }
        pos += len;
    }
    return drawing;
}

std::u16string_view lineText(const Drawing& drawing, const DrawOp& op) {
    const std::u16string_view text = drawing.text;
    if (op.start >= text.size()) return {};
    return text.substr(op.start, op.length);
}

void ownText(Drawing& drawing) {
    auto own = std::make_shared<const std::u16string>(drawing.text);
    drawing.text = *own;
    drawing.ownedText = std::move(own);
}

Drawing visual(docstore& store, const ViewMeasures& measures) {
    Drawing drawing = layoutPage(store.pagetext, store.pagelen, measures);
    store.vheight = static_cast<std::int32_t>(std::clamp<std::int64_t>(
        drawing.vheight, std::numeric_limits<std::int32_t>::min(),
        std::numeric_limits<std::int32_t>::max()));
    return drawing;
}

}  // namespace redadar::view
