// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// A page's content is checked against its layout: the page is laid out as the view
// lays it out, and each picture and text element is read back from the drawing (the
// size of its copy, its line capacity, how much of its text its lines hold).
#include "problems.h"

#include "document/markup.h"
#include "document/qtext.h"
#include "view/layout.h"
#include "view/picturefile.h"

namespace fln {

using redadar::toQString;

namespace {

using redadar::view::DrawOp;
using redadar::view::Element;

// Checks the alignment, picture and font tags of one page and appends what it finds to the
// caller's list. The constructor lays the page out once; findContentProblems then passes the
// segments in ascending order to segment(), which picks the check by the kind of tag. The order
// matters, because element() moves a cursor through the drawing's elements and never goes back.
// The book, the picture lookup and the list are held by reference and must outlive the checker.
class PageChecker {
public:
    PageChecker(const BookSegments& book, int first, int close, PictureLookup& pictures,
                std::vector<Problem>& out)
        : book_(book)
        , first_(first)
        , close_(close)
        , pictures_(pictures)
        , out_(out)
    {
        // The lengths have to be filled in before layoutPage reads them. The layout uses default
        // view measures, so the findings do not depend on view options from the command line.
        book_.pageLengths(first, close, lengths_);
        drawing_ = redadar::view::layoutPage(book_.pageText(first, close), lengths_, view_);
    }

    void segment(int n)
    {
        const std::u16string_view s = book_.at(n);
        // Each segment is judged by its own kind. Plain text gets no check of its own here: font()
        // looks at it from the tag in front of it.
        switch (redadar::tagKind(s)) {
        case redadar::TagKind::Alignment:
            if (!redadar::alignmentOf(s))
                at(n, QStringLiteral("alignment tag has no l, c or r at character 10"));
            break;
        case redadar::TagKind::Picture: picture(n, s, element(n)); break;
        case redadar::TagKind::Font: font(n, s, element(n)); break;
        case redadar::TagKind::Other: break;
        }
    }

private:
    const BookSegments& book_;
    int first_;
    int close_;
    PictureLookup& pictures_;
    std::vector<Problem>& out_;
    const redadar::view::ViewMeasures view_{};
    redadar::LengthTable lengths_{};
    redadar::view::Drawing drawing_;
    // Index of the element found last. It only grows, so a new page needs a new checker.
    std::size_t nextElement_ = 0;

    // The page is left empty because the segment number already places the problem.
    void at(int n, const QString& what) { out_.push_back({what, n, {}}); }

    // The layout's element for segment n: segments are visited in the order it drew them.
    const Element& element(int n)
    {
        // Slots count from 1 at the page's first segment: with first_ 10, segment 12 has slot 3.
        const int slot = n - first_ + 1;
        // The loop ends only on a match, so the layout must hold an element for every picture and
        // font tag, in slot order. The cursor stays on the match, and asking again for the same
        // segment gives the same element.
        while (drawing_.elements[nextElement_].slot != slot)
            ++nextElement_;
        return drawing_.elements[nextElement_];
    }

    void picture(int n, std::u16string_view s, const Element& e)
    {
        const redadar::QuotedText name = redadar::pictureName(s);
        // The file and the size are checked only when the name is closed. The page height check
        // below runs in either case, so one tag can yield several problems.
        if (!name.closed)
            at(n, QStringLiteral("picture name has no closing quote"));
        else
            checkPictureFile(n, std::u16string(name.text), s, drawing_.ops[e.firstOp]);
        if (!s.starts_with(redadar::kPictureStart)
            || s.find(redadar::kHeightAttribute) == std::u16string_view::npos)
            at(n,
               QStringLiteral(
                   "picture is not counted in the page height: it needs img src and height=\""));
    }

    void checkPictureFile(int n, const std::u16string& name, std::u16string_view s,
                          const DrawOp& copy)
    {
        // word tells whether the attribute occurs at all, and value.closed whether its quoted
        // value ends. The two are reported as separate problems.
        const redadar::TagValue h = redadar::tagValue(s, redadar::kHeightWord);
        const redadar::TagValue w = redadar::tagValue(s, redadar::kWidthWord);
        if (!h.word)
            at(n, QStringLiteral("picture tag has no height"));
        else if (!h.value.closed)
            at(n, QStringLiteral("picture height has no closing quote"));
        if (!w.word)
            at(n, QStringLiteral("picture tag has no width"));
        else if (!w.value.closed)
            at(n, QStringLiteral("picture width has no closing quote"));
        // Both attributes must be present before the size is judged, so a missing one is reported
        // once as missing and not again as a size of zero. The size is taken from the drawing, not
        // parsed again from the tag.
        if (h.word && w.word && (copy.w <= 0 || copy.h <= 0))
            at(n, QStringLiteral("picture size is zero or less; nothing is drawn"));

        // An empty name has nothing to look up, so the check ends here.
        if (name.empty()) {
            at(n, QStringLiteral("picture tag names no file"));
            return;
        }
        // At most one problem comes out of this chain. The sizes are compared only after every
        // failing verdict has been ruled out, and one short side is enough: a copy of 200 x 100
        // from a picture of 180 x 100 is reported.
        const PictureLookup::Answer& picture = pictures_.find(name);
        if (picture.verdict == PictureLookup::Verdict::Outside)
            at(n, QStringLiteral("picture name leaves the book's folder: ") + toQString(name));
        else if (picture.verdict == PictureLookup::Verdict::Missing)
            at(n, QStringLiteral("picture not found: ") + toQString(name));
        else if (picture.verdict == PictureLookup::Verdict::Unreadable)
            at(n, QStringLiteral("picture cannot be read: ") + toQString(name));
        else if (picture.verdict == PictureLookup::Verdict::OverBudget)
            at(n,
               QStringLiteral("picture not read: the book's pictures would take more than "
                              "%1 MB decoded: ")
                       .arg(redadar::view::BookPictures::kBookBudget >> 20)
                   + toQString(name));
        else if (copy.w > picture.size.width() || copy.h > picture.size.height())
            at(n,
               QStringLiteral("picture is smaller than its tag; the rest stays blank: ")
                   + toQString(name));
    }

    void font(int n, std::u16string_view s, const Element& e)
    {
        // A short tag is reported, but the checks go on with the size that the layout took for the
        // element.
        if (s.size() < redadar::kSizeFieldAt + redadar::kSizeFieldLength)
            at(n,
               QStringLiteral(
                   "font tag is shorter than 29 characters; its size is read from what follows"));
        // The drawing's capacity is the element's; the estimate counts lines across the
        // view's outer width at the same unit width.
        const redadar::view::LineCapacity estimate =
            redadar::view::lineCapacity(view_.outerWidth, redadar::view::unitWidth(e.size));
        // Both the drawing and the estimate must allow lines. If either does not, one of the two
        // messages below is given, and the test for text that is too long is skipped.
        const bool lined = e.lined && estimate.usable();
        if (estimate.zeroUnit)
            at(n, QStringLiteral("font size gives a unit width of 0; one empty line is drawn"));
        else if (!lined)
            at(n, QStringLiteral("font size leaves no room on a line; one empty line is drawn"));

        // The element is the tag, its text and "/font"; an empty one is the tag and "/font".
        if (n + 1 >= close_) {
            // close_ is the first segment past the content. With close_ 20, a font tag at 19 has
            // neither text nor an end tag, and only this problem is reported for its missing
            // parts.
            at(n, QStringLiteral("font tag ends the page: its text is empty"));
            return;
        }
        const std::u16string_view t = book_.at(n + 1);
        // The end tag directly after the font tag makes an empty element, which is allowed and has
        // no text to measure.
        if (t == redadar::kFontEnd)
            return;
        // The bound is tested first, so that the segment at close_ or beyond is not taken for the
        // element's end tag.
        if (n + 2 >= close_ || book_.at(n + 2) != redadar::kFontEnd)
            at(n, QStringLiteral("font element is not closed by \"/font\""));
        // Reported at the text segment, n + 1, and not at the tag. If the lines print 45
        // characters of a text of 50, the last 5 are lost.
        if (lined && drawnCharacters(e) < t.size())
            at(n + 1, QStringLiteral("text is longer than its lines hold; the end is not drawn"));
    }

    // The characters of its text run that an element's lines print.
    std::size_t drawnCharacters(const Element& e) const
    {
        std::size_t drawn = 0;
        // An element's operations lie next to each other from firstOp on. Three lines of 20, 20
        // and 5 characters add up to 45.
        for (std::size_t i = e.firstOp; i < e.firstOp + e.opCount; ++i)
            drawn += drawing_.ops[i].length;
        return drawn;
    }
};

}  // namespace

// Checks the segments from first up to, but not including, close. Problems are added after those
// already in out, in segment order except that one about a text comes with its font tag.
void findContentProblems(const BookSegments& book, int first, int close, PictureLookup& pictures,
                         std::vector<Problem>& out)
{
    PageChecker page(book, first, close, pictures, out);
    for (int n = first; n < close; ++n)
        page.segment(n);
}

}  // namespace fln
