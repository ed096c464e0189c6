// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/viewaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QFontMetricsF>

#include <algorithm>
#include <cmath>

#include "app/pictureview.h"
#include "app/textunits.h"
#include "document/numbers.h"
#include "view/canvas.h"

namespace redadar::app {

namespace {

// The page is a picture on the screen, so only the reading half of the text
// interface means anything: no selection, a caret of its own. Each character has
// the box it was painted in, so review by pointer and magnifiers follow the text.
class ViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ViewAccessible(PictureView* view)
        : QAccessibleWidget(view, QAccessible::Document)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }

    // Qt finds the text half of this object through this cast.
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast to the second base shifts the pointer to that base's part of the object; a bare
        // this, returned as void*, would be read at the wrong address.
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int startOffset, int endOffset) const override
    {
        const QString all = page();
        // Start is clamped first because it is the lower bound for end, which keeps the length
        // from going negative. In a text of 10 characters, (-5, 4) gives the first four and (7, 3)
        // gives an empty string.
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        endOffset = std::clamp(endOffset, startOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    // Declaring the two-offset text() hides the inherited overload of the same name, so this one
    // is forwarded explicitly.
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }
    int characterCount() const override { return int(page().size()); }

    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

    // The page can change after the caret was set, so the limit is applied on reading too, leaving
    // caret_ as it was: a caret at 50 reads as 30 on a page of 30 characters and as 50 again on
    // one of 80.
    int cursorPosition() const override { return std::min(caret_, characterCount()); }
    void setCursorPosition(int position) override
    {
        caret_ = std::clamp(position, 0, characterCount());
    }

    QString textBeforeOffset(int offset, QAccessible::TextBoundaryType kind, int* startOffset,
                             int* endOffset) const override
    {
        return units().textBefore(resolve(offset), kind, startOffset, endOffset);
    }
    QString textAtOffset(int offset, QAccessible::TextBoundaryType kind, int* startOffset,
                         int* endOffset) const override
    {
        return units().textAt(resolve(offset), kind, startOffset, endOffset);
    }
    QString textAfterOffset(int offset, QAccessible::TextBoundaryType kind, int* startOffset,
                            int* endOffset) const override
    {
        return units().textAfter(resolve(offset), kind, startOffset, endOffset);
    }

    QRect characterRect(int offset) const override
    {
        const PictureView::Reading& page = reading();
        if (offset < 0 || offset >= page.text.size() || page.lines.empty())
            return QRect();
        // The line found starts at or before offset, so the unsigned subtraction below cannot
        // wrap.
        const std::size_t index = lineHolding(page, offset);
        if (index >= page.lines.size())
            return QRect();
        const view::PageLine& line = page.lines[index];
        // A line feed lies just past its line's characters. For a line starting at 40 with length
        // 12, offset 45 gives 5, while its feed at 52 gives 12 and gets a box one unit wide at the
        // line's end.
        const std::size_t within = std::min(std::size_t(offset) - line.start, line.length);
        const QString text = page.text.mid(qsizetype(line.start), qsizetype(line.length));
        const double x = pen(line.x) + metrics_.horizontalAdvance(text.left(qsizetype(within)));
        const double width =
            within < line.length ? metrics_.horizontalAdvance(text.at(qsizetype(within))) : 1;
        return onScreen(QRectF(x, pen(line.y), width, lineBox_));
    }

    int offsetAtPoint(const QPoint& point) const override
    {
        const PictureView* v = view();
        const QPoint local = v->mapFromGlobal(point);
        if (!v->contentsRect().contains(local))
            return -1;
        // The reverse of onScreen(): with the contents' top at 4 and the band at 300, a local y of
        // 54 becomes canvas y 350.
        const QPointF canvas = QPointF(local - v->contentsRect().topLeft())
                               + QPointF(0, double(v->bandTop()));
        const PictureView::Reading& page = reading();
        for (const view::PageLine& line : page.lines) {
            const double top = pen(line.y);
            // The bottom edge is exclusive, so where one line box ends exactly at the next one's
            // top, that height belongs to the lower line. Later lines are still tried after a
            // miss, since another may share the height further right.
            if (canvas.y() < top || canvas.y() >= top + lineBox_ || canvas.x() < pen(line.x))
                continue;
            double x = pen(line.x);
            for (std::size_t i = 0; i < line.length; ++i) {
                x += metrics_.horizontalAdvance(page.text.at(qsizetype(line.start + i)));
                // The first character whose right edge lies beyond the point is the hit. With a
                // pen at 20 and characters 10 wide, x = 35 passes the edge at 30 and stops at 40,
                // the second character. The line feed is never returned.
                if (canvas.x() < x)
                    return int(line.start + i);
            }
        }
        return -1;
    }

    void scrollToSubstring(int, int) override {}
    // The whole text counts as one run without attributes; its reported end is never below the
    // offset asked about.
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = std::max(offset, characterCount());
        return QString();
    }

private:
    // The constructor accepts only a PictureView, which makes this downcast valid.
    const PictureView* view() const { return static_cast<const PictureView*>(widget()); }
    const PictureView::Reading& reading() const { return view()->reading(); }
    QString page() const { return reading().text; }

    // The last line starting at or before offset (a line feed sits at its line's end);
    // past the end when there is none.
    static std::size_t lineHolding(const PictureView::Reading& page, int offset)
    {
        // The binary search needs the lines ordered by start. With starts 0, 20 and 45, offset 20
        // finds the third line as the first one after it, and the step back gives the second.
        const auto after = std::upper_bound(
            page.lines.begin(), page.lines.end(), std::size_t(offset),
            [](std::size_t at, const view::PageLine& line) { return at < line.start; });
        return after == page.lines.begin() ? page.lines.size()
                                           : std::size_t(after - page.lines.begin() - 1);
    }

    // A paragraph of the page is the lines one text run was cut into.
    TextUnits units() const
    {
        const PictureView::Reading& page = reading();
        // The result holds a view of the page's text and a reference to its reading, so it must be
        // used at once and not kept across a page change. With no line finder given, line units
        // are cut at line feeds.
        return TextUnits(page.text, {}, [&page](int offset) -> TextSpan {
            const std::size_t index = lineHolding(page, offset);
            if (index >= page.lines.size())
                return {};
            const std::uint16_t slot = page.lines[index].slot;
            std::size_t first = index;
            // Neighbours with the same slot belong together: for slots 3, 3, 4, an offset in
            // either of the first two lines yields both.
            while (first > 0 && page.lines[first - 1].slot == slot)
                --first;
            std::size_t last = index;
            while (last + 1 < page.lines.size() && page.lines[last + 1].slot == slot)
                ++last;
            // Each line but the page's last is followed by a line feed, which is counted in so
            // that paragraphs join without a gap: a last line at 20 with length 24 ends at 45,
            // where the next begins.
            const bool feed = last + 1 < page.lines.size();
            return {int(page.lines[first].start),
                    int(page.lines[last].start + page.lines[last].length + (feed ? 1 : 0))};
        });
    }
    // Offset -2 stands for the caret.
    int resolve(int offset) const { return offset == -2 ? cursorPosition() : offset; }

    // Lines are painted at their pen rounded to whole pixels.
    static double pen(double at) { return roundHalfEven(at); }

    // A box on the canvas, as it lies on the screen with the band shown now.
    QRect onScreen(const QRectF& canvas) const
    {
        const PictureView* v = view();
        const QPointF inView = canvas.topLeft() - QPointF(0, double(v->bandTop()))
                               + QPointF(v->contentsRect().topLeft());
        const QPoint corner = v->mapToGlobal(QPoint(int(std::floor(inView.x())),
                                                    int(std::floor(inView.y()))));
        // A character with no advance of its own still gets a box one pixel wide.
        return QRect(corner, QSize(std::max(1, int(std::ceil(canvas.width()))),
                                   int(std::ceil(canvas.height()))));
    }

    // Both characterRect() and offsetAtPoint() measure with the painting font, so boxes and hits
    // follow the drawn text.
    QFontMetricsF metrics_{view::paintFont()};
    double lineBox_ = view::lineBoxHeight();
    int caret_ = 0;
};

}  // namespace

QAccessibleInterface* viewAccessible(const QString&, QObject* object)
{
    // The cast tests the object itself, so classes derived from PictureView are served too and the
    // class name is not needed.
    if (auto* view = qobject_cast<PictureView*>(object))
        return new ViewAccessible(view);
    // Null tells Qt that this factory does not handle the object, and it goes on to look
    // elsewhere.
    return nullptr;
}

}  // namespace redadar::app
