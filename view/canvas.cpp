// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers

/*
 * Painting a band without the whole canvas.
 *
 * The canvas of a page can be millions of rows tall, so it never exists as an image.
 * setDrawing works out, for every operation that can leave a mark, the rows it may
 * touch (a text line: its line box with a generous margin; a picture copy: the rows
 * the picture really has), and keeps these intervals sorted by their first row, with
 * the largest last row of every subtree of the implicit balanced tree over that array
 * (an interval tree). paintBand asks the tree for the intervals that meet the band,
 * which costs the logarithm of the number of operations plus the hits, whatever the
 * page's height, then paints the hits in drawing order, clipped to the band and to the
 * canvas's inner area. Since every operation is drawn at integer pixel positions (a
 * text pen is rounded, halves to even, like a picture's corner), a band painted this
 * way holds the pixels that painting the whole canvas and copying the band would give.
 *
 * Painted rows are kept in a few tiles of kTileRows rows around the place last shown,
 * so that scrolling and dragging, which show the same rows again and again, cost a
 * block copy from the tiles and nothing else; memory stays a few views' worth.
 *
 * On a screen with a device pixel ratio the tiles hold device rows: canvas row y
 * covers device rows y * ratio onward. A tile is painted with the ratio as the
 * painter's scale and a whole number of device rows as its offset, so a glyph cut by
 * a tile's edge is rasterised at the same place in both tiles. Text keeps the rounded
 * logical pen, so the page looks the same at every ratio, only finer.
 */

#include "view/canvas.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <QPainter>
#include <QStaticText>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <map>
#include <unordered_map>

#include "document/numbers.h"
#include "document/qtext.h"
#include "view/paintshortage.h"

namespace redadar::view {

namespace {

// A drawing holds at most kPictureBudget bytes of pictures (each one is limited on
// reading too), so a folder of tiny files that each claim huge dimensions can neither
// exhaust memory nor keep the window decoding.
constexpr qint64 kPictureBudget = qint64(256) << 20;

// The design font is 12 pt at 96 dpi; painting uses its pixel size so the page does
// not change with the screen's resolution.
constexpr int kPagePixelSize = 16;

// The scripts of a page, shaped once when the fonts start so that their faces are found
// then: Latin, digits and punctuation, kana of both kinds, kanji, full-width forms.
constexpr char16_t kPageScripts[] = u"Aa0.,-!? あいうアイウー亜漢字、。「」・０Ａｱ";

// Shaping a line costs several times more than drawing its glyphs, so the lines drawn
// last are kept shaped; a band of the tallest view shows far fewer.
constexpr std::size_t kShapedLines = 1024;

constexpr std::int64_t kFar = std::int64_t(1) << 60;

std::int64_t clampRow(double v)
{
    if (!(v > -double(kFar)))
        return -kFar;
    if (!(v < double(kFar)))
        return kFar;
    return std::int64_t(v);
}

// A ratio the painting can work with; anything else paints as ratio 1.
qreal usableRatio(qreal dpr)
{
    return std::isfinite(dpr) && dpr > 0.01 && dpr < 64 ? dpr : 1.0;
}

// The device pixels that cover n logical ones; the small slack keeps 401 x 1.1 from
// counting a pixel that rounding alone makes.
std::int64_t deviceExtent(std::int64_t n, qreal dpr)
{
    if (dpr == 1.0)
        return n;
    return clampRow(std::ceil(double(n) * dpr - 1e-6));
}

constexpr std::uint32_t kNoElement = std::numeric_limits<std::uint32_t>::max();

// An op, or the lines of a text element whose ops are deferred.
struct Span {
    std::int64_t top;     // first row touched
    std::int64_t bottom;  // one past the last
    std::uint32_t op;     // for an element: the op its lines come before
    std::uint32_t element = kNoElement;
};

// Drawing order: an element's lines come after the ops before its first op and before
// that op itself.
bool paintsBefore(const Span& a, const Span& b)
{
    const auto key = [](const Span& s) {
        return std::pair(std::uint64_t(s.op) * 2 + (s.element == kNoElement ? 1 : 0), s.element);
    };
    return key(a) < key(b);
}

// The key a shaped line is kept under: an op's index, or an element's line.
std::uint64_t lineKey(std::uint32_t element, std::uint64_t line)
{
    return (std::uint64_t(1) << 63) | (std::uint64_t(element) << 32) | (line & 0xFFFFFFFFu);
}

}  // namespace

QFont pageFont()
{
    static const bool substituted = [] {
        QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"));
        return true;
    }();
    (void)substituted;
    return QFont(QStringLiteral("ＭＳ ゴシック"), 12);
}

QSize deviceSize(QSize logical, qreal dpr)
{
    dpr = usableRatio(dpr);
    auto extent = [dpr](int n) {
        return int(std::min<std::int64_t>(deviceExtent(std::max(n, 0), dpr), 1 << 24));
    };
    return QSize(extent(logical.width()), extent(logical.height()));
}

struct PageCanvas::Impl {
    Drawing drawing;
    std::vector<QImage> pictures;
    std::vector<int> pictureOf;  // per op: index into pictures, or -1
    PictureWork work;
    std::vector<Span> spans;              // sorted by top
    std::vector<std::int64_t> maxBottom;  // per node of the implicit tree
    QFont font;
    int lineBox = 0;

    struct ShapedLine {
        QStaticText text;
        std::uint64_t used = 0;
    };
    mutable std::unordered_map<std::uint64_t, ShapedLine> shaped;
    mutable std::vector<DrawOp> lines;  // scratch: the deferred lines of one element
    mutable std::uint64_t paints = 0;
    mutable qreal ratio = 1.0;  // the device pixel ratio the tiles and shaped lines are for

    struct Tile {
        std::int64_t index = 0;
        QImage rows;
        std::uint64_t used = 0;
    };
    mutable std::vector<Tile> tiles;
    mutable std::uint64_t tileClock = 0;
    const QImage& tile(std::int64_t index, int width, std::size_t keep) const;
    // top is a device row at the ratio in force.
    void paintRows(QImage& target, std::int64_t top) const;
    void useRatio(qreal dpr) const;

    std::int64_t innerWidth() const { return std::max(0, drawing.canvasWidth - 4); }
    std::int64_t innerHeight() const { return std::max<std::int64_t>(0, drawing.canvasHeight - 4); }

    void loadPictures(const QString& docdir);
    void index();
    std::int64_t build(std::size_t lo, std::size_t hi);
    void query(std::size_t lo, std::size_t hi, std::int64_t top, std::int64_t bottom,
               std::vector<Span>& hits) const;
    std::optional<Span> spanOf(std::uint32_t op) const;
    std::optional<Span> lineRows(double first, double last) const;
    std::optional<Span> textSpan(const DrawOp& op) const;
    std::optional<Span> elementSpan(std::uint32_t element) const;
    const QStaticText& shapedLine(std::uint64_t key, const DrawOp& op) const;
    void drawText(QPainter& painter, const DrawOp& op, std::uint64_t key,
                  std::int64_t origin) const;
};

void PageCanvas::Impl::loadPictures(const QString& docdir)
{
    pictures.clear();
    pictureOf.assign(drawing.ops.size(), -1);
    std::unordered_map<std::u16string, int> byName;
    std::map<QString, int> byPath;
    // One finder and one budget for the whole drawing: a folder is listed once, and no
    // picture is decoded once the budget is spent.
    PictureFinder finder(docdir);
    PictureReader reader(kPictureBudget);
    const std::int64_t width = innerWidth();
    const std::int64_t height = innerHeight();

    for (std::size_t i = 0; i < drawing.ops.size(); ++i) {
        const DrawOp& op = drawing.ops[i];
        if (op.kind != DrawOp::Kind::Image || op.w <= 0 || op.h <= 0)
            continue;
        const std::int64_t x = clampRow(op.x);
        const std::int64_t y = clampRow(op.y);
        if (x >= width || y >= height || op.w <= -x || op.h <= -y)
            continue;

        const std::u16string name(lineText(drawing, op));
        if (const auto known = byName.find(name); known != byName.end()) {
            pictureOf[i] = known->second;
            continue;
        }
        int slot = -1;
        const PictureLocation at = finder.locate(name);
        if (at.status == PictureLocation::Status::Found) {
            if (const auto same = byPath.find(at.path); same != byPath.end()) {
                slot = same->second;
            } else {
                QImage picture = reader.read(at);
                if (!picture.isNull()) {
                    slot = int(pictures.size());
                    pictures.push_back(std::move(picture));
                }
                byPath.emplace(at.path, slot);
            }
        }
        byName.emplace(name, slot);
        pictureOf[i] = slot;
    }
    work = PictureWork{finder.listings(), reader.decodedBytes()};
}

// The rows within the view that lines from one placed at first down to one placed at
// last may touch.
std::optional<Span> PageCanvas::Impl::lineRows(double first, double last) const
{
    // The line box is ascent + descent; the margin covers glyphs that overhang it.
    const std::int64_t top = std::max<std::int64_t>(clampRow(roundHalfEven(first)) - lineBox, 0);
    const std::int64_t bottom = std::min(
        clampRow(roundHalfEven(last)) - lineBox + 3 * std::int64_t(lineBox), innerHeight());
    if (top >= bottom)
        return std::nullopt;
    return Span{top, bottom, 0};
}

std::optional<Span> PageCanvas::Impl::textSpan(const DrawOp& op) const
{
    if (lineText(drawing, op).empty() || !std::isfinite(op.x) || !std::isfinite(op.y))
        return std::nullopt;
    if (clampRow(roundHalfEven(op.x)) >= innerWidth())
        return std::nullopt;
    return lineRows(op.y, op.y);
}

// Every row any of the element's lines may touch: from its first line's box to its
// last one's, since lines only move down.
std::optional<Span> PageCanvas::Impl::elementSpan(std::uint32_t e) const
{
    const Element& element = drawing.elements[e];
    if (element.kind != Element::Kind::Text || element.textLen == 0 || element.lineCount <= 0)
        return std::nullopt;
    std::optional<Span> span =
        lineRows(element.penY, afterLines(element.penY, element.lineCount - 1));
    if (span) {
        span->op = std::uint32_t(std::min<std::size_t>(element.firstOp, kNoElement - 1));
        span->element = e;
    }
    return span;
}

std::optional<Span> PageCanvas::Impl::spanOf(std::uint32_t i) const
{
    const DrawOp& op = drawing.ops[i];
    const std::int64_t width = innerWidth();
    std::int64_t top = 0;
    std::int64_t bottom = 0;
    if (op.kind == DrawOp::Kind::Text) {
        std::optional<Span> span = textSpan(op);
        if (span)
            span->op = i;
        return span;
    } else {
        if (pictureOf[i] < 0)
            return std::nullopt;
        const QImage& picture = pictures[std::size_t(pictureOf[i])];
        const std::int64_t x = clampRow(op.x);
        const std::int64_t w = std::min<std::int64_t>(op.w, picture.width());
        if (x >= width || x + w <= 0)
            return std::nullopt;
        top = clampRow(op.y);
        bottom = top + std::min<std::int64_t>(op.h, picture.height());
    }
    top = std::max<std::int64_t>(top, 0);
    bottom = std::min(bottom, innerHeight());
    if (top >= bottom)
        return std::nullopt;
    return Span{top, bottom, i};
}

void PageCanvas::Impl::index()
{
    spans.clear();
    for (std::uint32_t i = 0; i < drawing.ops.size(); ++i) {
        if (const std::optional<Span> span = spanOf(i))
            spans.push_back(*span);
    }
    const auto byTop = [](const Span& a, const Span& b) { return a.top < b.top; };
    if (drawing.textOps == TextOps::Deferred) {
        const auto pictures = std::ptrdiff_t(spans.size());
        for (std::uint32_t e = 0; e < drawing.elements.size(); ++e) {
            if (const std::optional<Span> span = elementSpan(e))
                spans.push_back(*span);
        }
        // Pictures and text each come down the page in order, one list after the other.
        if (std::is_sorted(spans.begin(), spans.begin() + pictures, byTop)
            && std::is_sorted(spans.begin() + pictures, spans.end(), byTop))
            std::inplace_merge(spans.begin(), spans.begin() + pictures, spans.end(), byTop);
    }
    // The pen only moves down unless a picture's height is negative: mostly sorted already.
    if (!std::is_sorted(spans.begin(), spans.end(), byTop))
        std::stable_sort(spans.begin(), spans.end(), byTop);
    maxBottom.assign(spans.size(), 0);
    build(0, spans.size());
}

std::int64_t PageCanvas::Impl::build(std::size_t lo, std::size_t hi)
{
    if (lo >= hi)
        return std::numeric_limits<std::int64_t>::min();
    const std::size_t mid = lo + (hi - lo) / 2;
    const std::int64_t m = std::max({spans[mid].bottom, build(lo, mid), build(mid + 1, hi)});
    maxBottom[mid] = m;
    return m;
}

void PageCanvas::Impl::query(std::size_t lo, std::size_t hi, std::int64_t top, std::int64_t bottom,
                             std::vector<Span>& hits) const
{
    while (lo < hi) {
        const std::size_t mid = lo + (hi - lo) / 2;
        if (maxBottom[mid] <= top)
            return;  // nothing in this subtree reaches the band
        query(lo, mid, top, bottom, hits);
        if (spans[mid].top >= bottom)
            return;  // this one and all to its right start below
        if (spans[mid].bottom > top)
            hits.push_back(spans[mid]);
        lo = mid + 1;
    }
}

const QStaticText& PageCanvas::Impl::shapedLine(std::uint64_t key, const DrawOp& op) const
{
    auto found = shaped.find(key);
    if (found == shaped.end()) {
        if (shaped.size() >= kShapedLines) {
            // Drop the older half; what this band has drawn so far is already painted.
            std::vector<std::uint64_t> ages;
            for (const auto& [op, line] : shaped)
                ages.push_back(line.used);
            std::nth_element(ages.begin(), ages.begin() + ages.size() / 2, ages.end());
            const std::uint64_t middle = ages[ages.size() / 2];
            std::erase_if(shaped, [&](const auto& entry) { return entry.second.used < middle; });
            if (shaped.size() >= kShapedLines)
                shaped.clear();
        }
        ensureRoom(kFontRoom);
        QStaticText text(toQString(lineText(drawing, op)));
        text.setTextFormat(Qt::PlainText);
        text.setPerformanceHint(QStaticText::AggressiveCaching);
        text.prepare(QTransform::fromScale(ratio, ratio), font);
        found = shaped.emplace(key, ShapedLine{text, 0}).first;
    }
    found->second.used = paints;
    return found->second.text;
}

namespace {

struct StartedFont {
    QFont paint;
    int lineBox = 0;
};

// The paint font, found once; a start that had no room is tried again next time.
const StartedFont& startedFont()
{
    static const StartedFont started = [] {
        ensureRoom(kFontRoom);
        // Painting names the face the substitution found: the same glyphs, without the
        // substitution's look-up on every line.
        StartedFont s;
        s.paint = QFont(QFontInfo(pageFont()).family());
        s.paint.setPixelSize(kPagePixelSize);
        s.lineBox = std::max(QFontMetrics(s.paint).height(), kPagePixelSize);
        return s;
    }();
    return started;
}

// Qt keeps the faces it has found for each thread apart, and asks fontconfig again for
// each script the first time a thread shapes it: a thread that paints finds the page's
// faces before it paints, while the room is checked.
void findPageFaces(const QFont& paint)
{
    thread_local bool found = false;
    if (found)
        return;
    ensureRoom(kFontRoom);
    (void)QFontMetrics(paint).horizontalAdvance(QString::fromUtf16(kPageScripts));
    found = true;
}

}  // namespace

void startFonts()
{
    findPageFaces(startedFont().paint);
}

QFont paintFont()
{
    return startedFont().paint;
}

int lineBoxHeight()
{
    return startedFont().lineBox;
}

PageCanvas::PageCanvas()
    : d(std::make_unique<Impl>())
{
    startFonts();
    d->font = paintFont();
    d->lineBox = lineBoxHeight();
}

PageCanvas::~PageCanvas() = default;

void PageCanvas::Impl::useRatio(qreal dpr) const
{
    if (dpr == ratio)
        return;
    ratio = dpr;
    tiles.clear();
    shaped.clear();
}

void PageCanvas::setDrawing(Drawing drawing, const QString& docdir)
{
    d->drawing = std::move(drawing);
    d->shaped.clear();
    d->tiles.clear();
    d->loadPictures(docdir);
    d->index();
}

const Drawing& PageCanvas::drawing() const
{
    return d->drawing;
}

PageCanvas::PictureWork PageCanvas::pictureWork() const
{
    return d->work;
}

void PageCanvas::dropDrawing()
{
    Drawing empty;
    empty.vheight = d->drawing.vheight;
    empty.scrollMax = d->drawing.scrollMax;
    empty.canvasWidth = d->drawing.canvasWidth;
    empty.canvasHeight = d->drawing.canvasHeight;
    d->drawing = std::move(empty);
    d->shaped.clear();
    d->pictures = {};
    d->pictureOf = {};
    d->spans = {};
    d->maxBottom = {};
    d->lines = {};
}

void PageCanvas::keepText()
{
    ownText(d->drawing);
}

void PageCanvas::useText(const TextRun& run)
{
    if (run.view() != d->drawing.text) {
        ownText(d->drawing);
        return;
    }
    d->drawing.text = run.view();
    d->drawing.ownedText = run.owner();
}

void PageCanvas::Impl::paintRows(QImage& target, std::int64_t top) const
{
    target.fill(Qt::white);
    const int width = target.width();
    const int height = target.height();
    if (width <= 0 || height <= 0)
        return;

    top = std::clamp(top, -kFar, kFar);
    const std::int64_t shownTop = std::max<std::int64_t>(top, 0);
    const std::int64_t shownBottom = std::min(top + height, deviceExtent(innerHeight(), ratio));
    const std::int64_t shownWidth =
        std::min<std::int64_t>(width, deviceExtent(innerWidth(), ratio));
    if (shownTop >= shownBottom || shownWidth <= 0)
        return;

    // The canvas rows that the device rows meet.
    const std::int64_t rowTop = ratio == 1.0 ? shownTop : clampRow(std::floor(shownTop / ratio));
    const std::int64_t rowBottom =
        ratio == 1.0 ? shownBottom : clampRow(std::ceil(shownBottom / ratio));
    std::vector<Span> hits;
    query(0, spans.size(), rowTop, rowBottom, hits);
    if (hits.empty())
        return;
    std::sort(hits.begin(), hits.end(), paintsBefore);
    ++paints;

    QPainter painter(&target);
    painter.setClipRect(
        QRect(0, int(shownTop - top), int(shownWidth), int(shownBottom - shownTop)));
    // At ratio 1 operations are placed at whole pixels of the target itself, which
    // keeps the pixels exactly those of a plain copy; otherwise the painter scales
    // canvas coordinates and the offset is a whole number of device rows.
    std::int64_t origin = top;
    if (ratio != 1.0) {
        painter.setRenderHint(QPainter::SmoothPixmapTransform);
        painter.translate(0, -double(top));
        painter.scale(ratio, ratio);
        origin = 0;
    }
    painter.setFont(font);
    painter.setPen(Qt::black);
    for (const Span& hit : hits) {
        if (hit.element != kNoElement) {
            // Only the lines that meet the band are drawn; finding them walks the
            // element's text, at most one segment.
            lines.clear();
            lineOps(drawing, drawing.elements[hit.element], lines);
            for (std::size_t k = 0; k < lines.size(); ++k) {
                const std::optional<Span> line = textSpan(lines[k]);
                if (line && line->top < rowBottom && line->bottom > rowTop)
                    drawText(painter, lines[k], lineKey(hit.element, k), origin);
            }
            continue;
        }
        const DrawOp& op = drawing.ops[hit.op];
        if (op.kind == DrawOp::Kind::Text) {
            drawText(painter, op, hit.op, origin);
        } else {
            const QImage& picture = pictures[std::size_t(pictureOf[hit.op])];
            const int w = int(std::min<std::int64_t>(op.w, picture.width()));
            const int h = int(std::min<std::int64_t>(op.h, picture.height()));
            const std::int64_t x = clampRow(op.x);
            const std::int64_t y = clampRow(op.y) - origin;
            if (ratio == 1.0)
                painter.drawImage(QPoint(int(x), int(y)), picture, QRect(0, 0, w, h));
            else
                painter.drawImage(QRectF(double(x), double(y), w, h), picture, QRectF(0, 0, w, h));
        }
    }
}

void PageCanvas::Impl::drawText(QPainter& painter, const DrawOp& op, std::uint64_t key,
                                std::int64_t origin) const
{
    const std::int64_t x = clampRow(roundHalfEven(op.x));
    const std::int64_t y = clampRow(roundHalfEven(op.y)) - origin;
    // A line lies wholly left of the canvas long before x leaves int range.
    const std::int64_t reach = std::int64_t(op.length + 1) * 4 * kPagePixelSize;
    if (x + reach <= 0)
        return;
    // A static text is placed by its top, as the pen is: the baseline falls at
    // y + ascent.
    if (ratio == 1.0)
        painter.drawStaticText(QPoint(int(x), int(y)), shapedLine(key, op));
    else
        painter.drawStaticText(QPointF(double(x), double(y)), shapedLine(key, op));
}

namespace {
constexpr int kTileRows = 256;

std::int64_t floorDiv(std::int64_t a, std::int64_t b)
{
    return a / b - ((a % b != 0) && ((a < 0) != (b < 0)));
}
}  // namespace

const QImage& PageCanvas::Impl::tile(std::int64_t index, int width, std::size_t keep) const
{
    ++tileClock;
    for (Tile& t : tiles)
        if (t.index == index && t.rows.width() == width) {
            t.used = tileClock;
            return t.rows;
        }
    if (tiles.size() >= keep) {
        auto oldest =
            std::min_element(tiles.begin(), tiles.end(),
                             [](const Tile& a, const Tile& b) { return a.used < b.used; });
        tiles.erase(oldest);
    }
    Tile t{index, existingImage(QImage(width, kTileRows, QImage::Format_RGB32)), tileClock};
    paintRows(t.rows, index * kTileRows);
    tiles.push_back(std::move(t));
    return tiles.back().rows;
}

void PageCanvas::paintBand(QImage& target, std::int64_t top) const
{
    const int width = target.width();
    const int height = target.height();
    if (width <= 0 || height <= 0)
        return;
    if (target.format() != QImage::Format_RGB32) {
        const qreal dpr = target.devicePixelRatio();
        target = existingImage(QImage(target.size(), QImage::Format_RGB32));
        target.setDevicePixelRatio(dpr);
    }
    d->useRatio(usableRatio(target.devicePixelRatio()));
    top = std::clamp(top, -kFar, kFar);
    if (d->ratio != 1.0)
        top = clampRow(std::round(double(top) * d->ratio));

    // The tiles the band meets, and room for as many again around them.
    const std::int64_t first = floorDiv(top, kTileRows);
    const std::int64_t last = floorDiv(top + height - 1, kTileRows);
    const std::size_t keep = std::size_t(2 * (last - first + 1) + 2);
    uchar* out = target.bits();
    const qsizetype outStride = target.bytesPerLine();
    for (std::int64_t t = first; t <= last; ++t) {
        const QImage& rows = d->tile(t, width, keep);
        const std::int64_t from = std::max(top, t * kTileRows);
        const std::int64_t to = std::min(top + height, (t + 1) * kTileRows);
        const uchar* in = rows.constBits() + (from - t * kTileRows) * rows.bytesPerLine();
        uchar* at = out + (from - top) * outStride;
        if (rows.bytesPerLine() == outStride) {
            std::memcpy(at, in, std::size_t((to - from) * outStride));
        } else {
            for (std::int64_t r = from; r < to; ++r, at += outStride, in += rows.bytesPerLine())
                std::memcpy(at, in, std::size_t(width) * 4);
        }
    }
}

}  // namespace redadar::view
