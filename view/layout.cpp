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

#include "document/markup.h"
#include "document/numbers.h"
#include "document/segments.h"
#include "document/sjis.h"
#include "document/textsearch.h"
#include "view/pagescan.h"

namespace redadar::view {
namespace {

constexpr double kLineHeight = 16;  // the design font's line at 96 pixels per inch
constexpr double kGap = 10;         // after every element, and the pen's starting y
// Every coordinate and height stays within this, so sums stay finite and fit 64 bits.
constexpr double kCoordLimit = 4.0e18;
constexpr std::size_t kNone = std::u16string_view::npos;

double bounded(double v)
{
    if (std::isnan(v))
        return 0;
    return std::clamp(v, -kCoordLimit, kCoordLimit);
}

std::int64_t rounded(double v)
{
    return static_cast<std::int64_t>(roundHalfEven(bounded(v)));
}

double pointSize(std::u16string_view tagOnward)
{
    return leadingNumber(sizeField(tagOnward));
}

// Byte lengths of the runs after font tags: counted for the estimate and found again by
// the drawing pass, which walks the same order, instead of counting twice.
class RunBytes {
public:
    explicit RunBytes(const Segments& segments)
        : segments_(segments)
    {}

    void know(const std::vector<Segment>& tags, const std::vector<std::int64_t>& bytes)
    {
        known_.clear();
        for (std::size_t i = 0; i < tags.size(); ++i)
            known_.emplace_back(tags[i].slot, bytes[i]);
        next_ = 0;
    }

    // Of the segment after s, for slots asked in increasing order.
    std::int64_t after(const Segment& s)
    {
        while (next_ < known_.size() && known_[next_].first < s.slot)
            ++next_;
        if (next_ < known_.size() && known_[next_].first == s.slot)
            return known_[next_].second;
        return sjis::byteLength(segments_.after(s));
    }

private:
    const Segments& segments_;
    std::vector<std::pair<int, std::int64_t>> known_;  // slot, bytes after it
    std::size_t next_ = 0;
};

// The estimate's first part; also finds where every "img src" starts, for the second,
// in the same pass over the page.
double estimateText(const Segments& segments, RunBytes& runBytes, double outerWidth,
                    std::vector<std::size_t>& pictureStarts)
{
    const std::u16string_view page = segments.text();
    std::vector<Segment> fonts;
    std::vector<double> units;
    std::vector<PageRun> runs;
    for (const Segment& s : segments) {
        // Read from the page text, not cut at the segment's end.
        const std::u16string_view onward = textRun(page, s.pos, kSizeFieldAt + kSizeFieldLength);
        if (tagKind(onward) == TagKind::Font) {
            fonts.push_back(s);
            units.push_back(unitWidth(pointSize(onward)));
            const std::u16string_view run = segments.after(s);
            // An empty run is put where it would begin, to keep the runs in order.
            const std::size_t at = run.empty()
                ? std::min(page.size(), static_cast<std::size_t>(s.pos + s.length))
                : std::size_t(run.data() - page.data());
            runs.push_back({at, run.size()});
        }
    }
    PageScan scan = scanPage(page, runs, kPictureStart);
    runBytes.know(fonts, scan.runBytes);
    pictureStarts = std::move(scan.found);
    double vheight = kGap;
    for (std::size_t i = 0; i < fonts.size(); ++i) {
        const std::int64_t bytes = scan.runBytes[i];
        const LineCapacity perLine = lineCapacity(outerWidth, units[i]);
        const std::int64_t lines = perLine.usable() ? bytes / perLine.bytes + 1 : 1;
        vheight += kLineHeight * static_cast<double>(lines) + kGap;
    }
    return vheight;
}

// First occurrence of a needle at or after a start that never decreases between calls.
// The last answer is kept, so a run of searches scans the text about once in all.
class ForwardSearch {
public:
    ForwardSearch(std::u16string_view text, std::u16string_view needle)
        : text_(text)
        , needle_(needle)
    {}

    std::size_t next(std::size_t start)
    {
        const bool stillValid = searched_ && start >= from_ && (found_ == kNone || found_ >= start);
        if (!stillValid) {
            found_ = start <= text_.size() ? findText(text_, needle_, start) : kNone;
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

double estimatePictures(std::u16string_view page, const std::vector<std::size_t>& starts,
                        double vheight)
{
    // Positions are tried up to the page's byte length - 7. That limit never decides
    // anything: an "img src" with a height="..." after it starts at least 14 characters
    // before the end, and the byte length is never below the character count.
    ForwardSearch heightAt(page, kHeightAttribute);
    ForwardSearch quoteAt(page, u"\"");
    std::size_t valueOf = kNone;  // the height whose value is cached
    double value = 0;
    // The height is looked for from the last character of "img src" on.
    const std::size_t searchFrom = kPictureStart.size() - 1;
    for (const std::size_t i : starts) {
        const std::size_t h = heightAt.next(i + searchFrom);
        if (h == kNone)
            break;  // no later "img src" finds one either
        if (h != valueOf) {
            // The closing quote is looked for from one character after the value's start;
            // without one the value runs to the end of the page text.
            const std::size_t start = h + kHeightAttribute.size();
            const std::size_t q = quoteAt.next(start + 1);
            const std::size_t end = q == kNone ? page.size() : q;
            value = leadingNumber(page.substr(start, end - start));
            valueOf = h;
        }
        vheight = bounded(roundHalfEven(vheight + value + kGap));
    }
    return vheight;
}

double valueOf(std::u16string_view tag, TagWord word)
{
    return leadingNumber(tagValue(tag, word).value.text);
}

// The offset of a view into the page text, where the view lies within it.
std::uint32_t offsetIn(std::u16string_view page, std::u16string_view part)
{
    if (part.empty())
        return 0;
    return static_cast<std::uint32_t>(part.data() - page.data());
}

// Where a line of the given bytes starts under an alignment; x is the pen as it stands.
double placeLine(std::optional<Alignment> align, double width, double u, std::int64_t bytes,
                 double x)
{
    const double b = static_cast<double>(bytes);
    if (!align)
        return bounded(x);  // printing has left the pen at x = 0
    switch (*align) {
    case Alignment::Left: x = u; break;
    case Alignment::Centre: x = wholeQuotient(width - u * b, 2).value_or(0); break;
    case Alignment::Right: x = width - u * (b + 1); break;
    }
    return bounded(x);
}

// The lines of a text element. A line grows while the two characters after it would
// still leave it under the capacity; lines past the end of the text are empty.
void appendLines(std::u16string_view page, double width, const Element& element,
                 std::vector<DrawOp>& out)
{
    if (element.kind != Element::Kind::Text)
        return;
    const std::u16string_view text = textRun(page, static_cast<std::int64_t>(element.textPos),
                                             static_cast<std::int64_t>(element.textLen));
    double x = element.penX;
    double y = element.penY;
    const auto print = [&](std::u16string_view line) {
        DrawOp op;
        op.kind = DrawOp::Kind::Text;
        op.slot = static_cast<std::uint16_t>(element.slot + 1);
        op.x = x;
        op.y = y;
        op.start = offsetIn(page, line);
        op.length = static_cast<std::uint32_t>(line.size());
        op.offset = line.empty() ? 0 : static_cast<std::uint16_t>(line.data() - text.data());
        out.push_back(op);
        x = 0;
        y = bounded(y + kLineHeight);
    };
    if (!element.lined) {
        x = placeLine(element.align, width, element.unit, 0, x);
        print({});
        return;
    }
    const std::int64_t perLine = element.perLine;
    const std::size_t size = text.size();
    std::size_t start = 0;
    for (std::int64_t line = 0; line < element.lineCount; ++line) {
        // ahead: bytes of the n + 2 characters from start, kept as n grows; each
        // character's byte length is looked up once.
        std::size_t n = 1;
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
        if (start >= size)
            bytes = 0;
        const std::u16string_view cut =
            textRun(text, static_cast<std::int64_t>(start), static_cast<std::int64_t>(n));
        x = placeLine(element.align, width, element.unit, cut.empty() ? 0 : bytes, x);
        print(cut);
        start += n;
    }
}

class DrawingPass {
public:
    DrawingPass(const ViewMeasures& measures, int canvasWidth, std::u16string_view page,
                std::vector<DrawOp>& ops, bool listed)
        : innerWidth_(measures.innerWidth)
        , canvasWidth_(canvasWidth)
        , page_(page)
        , ops_(ops)
        , listed_(listed)
    {}

    // A tag with no l, c or r leaves the alignment in force as it was.
    void alignment(std::u16string_view tag)
    {
        if (const std::optional<Alignment> a = alignmentOf(tag))
            align_ = a;
    }

    std::optional<Alignment> align() const { return align_; }

    void picture(std::u16string_view tag)
    {
        const double h = valueOf(tag, kHeightWord);
        const double w = valueOf(tag, kWidthWord);
        if (align_) {
            switch (*align_) {
            case Alignment::Left: x_ = 10; break;
            case Alignment::Centre: x_ = wholeQuotient(innerWidth_ - w, 2).value_or(0); break;
            case Alignment::Right: x_ = innerWidth_ - w - 10; break;
            }
        }
        x_ = bounded(x_);
        DrawOp op;
        op.kind = DrawOp::Kind::Image;
        op.x = static_cast<double>(rounded(x_));
        op.y = static_cast<double>(rounded(y_));
        op.w = rounded(w);
        op.h = rounded(h);
        const std::u16string_view name = pictureName(tag).text;
        op.start = offsetIn(page_, name);
        op.length = static_cast<std::uint32_t>(name.size());
        ops_.push_back(op);
        y_ = bounded(y_ + h + kGap);
    }

    // Fixes how the element's lines are placed, lists them unless they are deferred,
    // and moves the pen past them.
    void textElement(Element& element, std::int64_t bytes)
    {
        element.unit = unitWidth(element.size);
        const LineCapacity perLine = lineCapacity(canvasWidth_, element.unit);
        element.lined = perLine.usable();
        // No usable capacity: one empty line, so the page still moves on as estimated.
        element.perLine = perLine.usable() ? perLine.bytes : 0;
        element.lineCount = perLine.usable() ? bytes / perLine.bytes + 1 : 1;
        element.penX = x_;
        element.penY = y_;
        if (listed_)
            appendLines(page_, innerWidth_, element, ops_);
        x_ = 0;
        y_ = bounded(afterLines(y_, element.lineCount) + kGap);
    }

private:
    double innerWidth_;
    double canvasWidth_;
    std::u16string_view page_;
    std::vector<DrawOp>& ops_;
    bool listed_;
    std::optional<Alignment> align_;
    double x_ = 0;
    double y_ = kGap;
};

}  // namespace

// Whole numbers well inside 2^53 add exactly, so the product gives what the additions
// one by one give.
double afterLines(double y, std::int64_t n)
{
    constexpr double kExact = 0x1p52;
    if (y == std::floor(y) && std::fabs(y) < kExact && n < (std::int64_t(1) << 40)) {
        const double r = y + kLineHeight * static_cast<double>(n);
        if (std::fabs(r) < kExact)
            return r;
    }
    for (std::int64_t i = 0; i < n; ++i)
        y = bounded(y + kLineHeight);
    return y;
}

double unitWidth(double size)
{
    return 2 * size / 3;
}

LineCapacity lineCapacity(double width, double u)
{
    LineCapacity c;
    const std::optional<double> q = wholeQuotient(bounded(width), u);
    if (!q) {
        c.zeroUnit = true;
        return c;
    }
    c.bytes = std::max<std::int64_t>(static_cast<std::int64_t>(bounded(*q)) - 1, 0);
    return c;
}

Drawing layoutPage(std::u16string_view pagetext, const LengthTable& pagelen,
                   const ViewMeasures& measures, TextOps textOps)
{
    Drawing drawing;
    const Segments segments(pagetext, pagelen);
    RunBytes runBytes(segments);
    std::vector<std::size_t> pictureStarts;
    const double text =
        estimateText(segments, runBytes, measures.outerWidth, pictureStarts);
    const double estimate = estimatePictures(pagetext, pictureStarts, text);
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
    drawing.placeWidth = measures.innerWidth;
    drawing.textOps = textOps;
    // Sized once: grown step by step, a page of thousands of elements takes fresh memory
    // at every step, and clearing it costs more than laying the page out.
    std::size_t pictures = 0;
    std::size_t texts = 0;
    for (const Segment& s : segments) {
        if (!segments.followed(s))
            break;
        const TagKind kind = tagKind(s.text);
        pictures += kind == TagKind::Picture;
        texts += kind == TagKind::Font;
    }
    drawing.elements.reserve(pictures + texts);
    drawing.ops.reserve(pictures + (textOps == TextOps::Listed ? texts : 0));
    DrawingPass pass(measures, drawing.canvasWidth, pagetext, drawing.ops,
                     textOps == TextOps::Listed);
    for (const Segment& s : segments) {
        // A segment is drawn only while the slot after it is non-zero: the page's last
        // segment relies on the closing marker's length stored after it.
        if (!segments.followed(s))
            break;
        const TagKind kind = tagKind(s.text);
        if (kind == TagKind::Alignment) {
            pass.alignment(s.text);
            continue;
        }
        if (kind == TagKind::Other)
            continue;
        Element element;
        element.align = pass.align();
        element.slot = s.slot;
        element.tagPos = static_cast<std::size_t>(s.pos);
        element.tagLen = s.text.size();
        element.firstOp = drawing.ops.size();
        if (kind == TagKind::Picture) {
            element.kind = Element::Kind::Picture;
            pass.picture(s.text);
        } else {
            const std::u16string_view text = segments.after(s);
            element.kind = Element::Kind::Text;
            element.textPos = offsetIn(pagetext, text);
            element.textLen = text.size();
            element.size = pointSize(s.text);
            pass.textElement(element, runBytes.after(s));
        }
        element.opCount = drawing.ops.size() - element.firstOp;
        drawing.elements.push_back(element);
    }
    return drawing;
}

std::u16string_view lineText(const Drawing& drawing, const DrawOp& op)
{
    const std::u16string_view text = drawing.text;
    if (op.start >= text.size())
        return {};
    return text.substr(op.start, op.length);
}

void lineOps(const Drawing& drawing, const Element& element, std::vector<DrawOp>& out)
{
    appendLines(drawing.text, drawing.placeWidth, element, out);
}

void forEachOp(const Drawing& drawing, const std::function<void(const DrawOp&)>& visit)
{
    if (drawing.textOps == TextOps::Listed) {
        for (const DrawOp& op : drawing.ops)
            visit(op);
        return;
    }
    std::vector<DrawOp> lines;
    std::size_t next = 0;  // the first op not yet visited
    for (const Element& element : drawing.elements) {
        for (; next < element.firstOp && next < drawing.ops.size(); ++next)
            visit(drawing.ops[next]);
        lines.clear();
        lineOps(drawing, element, lines);
        for (const DrawOp& op : lines)
            visit(op);
    }
    for (; next < drawing.ops.size(); ++next)
        visit(drawing.ops[next]);
}

void ownText(Drawing& drawing)
{
    auto own = std::make_shared<const std::u16string>(drawing.text);
    drawing.text = *own;
    drawing.ownedText = std::move(own);
}

Drawing visual(docstore& store, const ViewMeasures& measures, TextOps textOps)
{
    Drawing drawing = layoutPage(store.pagetext, store.pagelen, measures, textOps);
    drawing.ownedText = store.pagetext.owner();
    store.vheight = static_cast<std::int32_t>(
        std::clamp<std::int64_t>(drawing.vheight, std::numeric_limits<std::int32_t>::min(),
                                 std::numeric_limits<std::int32_t>::max()));
    return drawing;
}

}  // namespace redadar::view
