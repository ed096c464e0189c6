// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "problems.h"

#include <QRegularExpression>

#include <algorithm>
#include <climits>
#include <set>
#include <tuple>
#include <unordered_map>

#include "document/markup.h"
#include "document/qtext.h"
#include "document/segments.h"
#include "document/sjis.h"
#include "view/pageselect.h"

namespace fln {

using redadar::numtext;

using redadar::toQString;

namespace {

// Past this many pages no book of 10000 segments can hold them all.
constexpr long long kMostPages = redadar::kMaxSegments / 2;

// A segment shorter than prefix gives a shorter substr, which compares unequal, so no length test
// is needed.
bool startsWith(std::u16string_view s, std::u16string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

bool drawnAsTag(std::u16string_view s)
{
    return redadar::tagKind(s) != redadar::TagKind::Other;
}

// The page number a segment marks as an opening page marker, if it is one; the check
// knows markers of up to nine digits.
std::optional<long long> pageMarkerNumber(std::u16string_view s)
{
    return redadar::pageOpeningNumber(s, 9);
}

// Runs the checks for one book, gathering what they find in problems_. The keys of segmentsOf_ and
// the views in book_ don't own their text, so the store must outlive the checker. pictures_ is
// shared by the index and the pages, so a picture named on several of them is looked up once.
class Checker {
public:
    Checker(const redadar::docstore& store, std::optional<std::vector<SegmentKind>> kinds)
        : store_(store)
        , book_(store, std::move(kinds))
        , pictures_(toQString(store.docdir))
    {
        // Numbers go in ascending, so front() is a text's first appearance and back() its last,
        // which the marker check relies on.
        for (int n = 1; n <= book_.count(); ++n)
            segmentsOf_[book_.at(n)].push_back(n);
    }

    std::vector<Problem> run()
    {
        head();
        characters();
        textRuns();
        // Counted once, before the pages: it may report hpages itself, and strayPages() must use
        // the same limit as the loop.
        const long long pages = pageCountToCheck();
        if (const auto index = run(std::u16string(redadar::kIndexOpening),
                                   std::u16string(redadar::kIndexClosing), QStringLiteral("index")))
            findContentProblems(book_, index->first + 1, index->second, pictures_, problems_);
        for (long long n = 1; n <= pages; ++n) {
            const QString label = toQString(redadar::pageOpening(n));
            if (const auto page = run(redadar::pageOpening(n), redadar::pageClosing(n), label))
                findContentProblems(book_, page->first + 1, page->second, pictures_, problems_);
        }
        strayPages(pages);

        // One report per thing and place: segments by number, then whole pages in order.
        // A set of what was kept, so a book of thousands of problems stays linear.
        std::vector<Problem> unique;
        // Where the markers of two pages overlap, a segment is checked for both: with page 1 over
        // segments 10 to 40 and page 2 over 20 to 30, a problem in segment 25 is found twice.
        std::set<std::tuple<int, QString, QString>> seen;
        for (const Problem& p : problems_)
            if (seen.emplace(p.segment, p.page, p.what).second)
                unique.push_back(p);
        // Page-wide problems carry segment 0, which would sort first; INT_MAX moves them behind
        // the segments, and the stable sort keeps their page order. Segments 7, 0, 3 come out as
        // 3, 7, 0.
        auto key = [](const Problem& p) { return p.segment != 0 ? p.segment : INT_MAX; };
        std::stable_sort(unique.begin(), unique.end(),
                         [&](const Problem& a, const Problem& b) { return key(a) < key(b); });
        return unique;
    }

private:
    const redadar::docstore& store_;
    BookSegments book_;
    PictureLookup pictures_;
    // Hashed: long equal segments would make an ordered map compare them char by char.
    std::unordered_map<std::u16string_view, std::vector<int>> segmentsOf_;
    std::vector<Problem> problems_;

    void at(int segment, const QString& what) { problems_.push_back({what, segment, {}}); }
    void on(const QString& page, const QString& what) { problems_.push_back({what, 0, page}); }

    void head()
    {
        // at() gives an empty view when the book is too short, so a missing head segment is
        // reported as a wrong one.
        if (book_.at(2) != redadar::kHeadTag)
            at(2,
               QStringLiteral("segment 2 of the head block is not \"")
                   + toQString(redadar::kHeadTag) + QStringLiteral("\""));
        for (int i = 0; i < redadar::kHeadFields; ++i) {
            const auto field = static_cast<redadar::HeadField>(i);
            const int n = redadar::headSegment(field);
            const std::u16string_view s = book_.at(n);
            const std::u16string_view key = redadar::headPrefix(field);
            // The length is tested before back(), which must not be called on an empty segment.
            if (!startsWith(s, key) || s.size() < redadar::shortestHeadSegment(field)
                || s.back() != u'"')
                at(n,
                   QStringLiteral("head segment is not ") + toQString(key)
                       + QStringLiteral("...\""));
        }
        const int end = redadar::kHeadSegments + 1;
        if (book_.at(end) != redadar::kHeadEnd)
            at(end,
               QStringLiteral("\"") + toQString(redadar::kHeadEnd)
                   + QStringLiteral("\" does not follow the head block"));
        // Accepts "12", "12.", ".5" and blanks around them, but not an empty value, a sign or an
        // exponent such as "1e3".
        static const QRegularExpression decimal(
            QStringLiteral("^[ \\t]*(?:[0-9]+(?:\\.[0-9]*)?|\\.[0-9]+)[ \\t]*$"));
        if (!decimal.match(toQString(store_.hpages)).hasMatch())
            at(5, QStringLiteral("hpages is not a number"));
    }

    void characters()
    {
        for (int n = 1; n <= book_.count(); ++n) {
            const std::u16string_view s = book_.at(n);
            if (std::any_of(s.begin(), s.end(), redadar::sjis::isEscape))
                at(n, QStringLiteral("segment holds bytes that are not Shift-JIS"));
            if (std::any_of(s.begin(), s.end(),
                            [](char16_t c) { return (c < 0x20 && c != u'\t') || c == 0x7F; }))
                at(n, QStringLiteral("segment holds a control character"));
        }
    }

    void textRuns()
    {
        for (int n = 2; n <= book_.count(); ++n) {
            const std::u16string_view s = book_.at(n);
            const bool afterFont = redadar::tagKind(book_.at(n - 1)) == redadar::TagKind::Font;
            const std::optional<SegmentKind> kind = book_.kind(n);
            // Unknown kinds: only the text of a font element is known to be a text run.
            if (kind ? *kind != SegmentKind::Text : !afterFont)
                continue;
            // The first report rules out the second, but the two tests after this pair are
            // independent, so one segment can get several reports. With unknown kinds the second
            // branch is not reached, as segments outside a font element were passed over above.
            if (drawnAsTag(s))
                at(n, QStringLiteral("text run would be drawn as a tag"));
            else if (!afterFont)
                at(n, QStringLiteral("text run outside a font element is never drawn"));
            if (s.find(redadar::kPictureStart) != std::u16string_view::npos)
                at(n, QStringLiteral("text run holding \"img src\" makes the page taller"));
            if (s == redadar::kIndexOpening || s == redadar::kIndexClosing || pageMarkerNumber(s)
                || (startsWith(s, u"/") && pageMarkerNumber(s.substr(1))))
                at(n, QStringLiteral("text run is taken as a page marker"));
        }
    }

    // An hpages within the limit is taken as it is. Beyond it, the highest opening marker in the
    // book takes its place, 0 if there is none, so strayPages() then finds nothing above the
    // count.
    long long pageCountToCheck()
    {
        long long count = redadar::view::pageCount(store_.hpages);
        if (count <= kMostPages)
            return count;
        at(5, QStringLiteral("hpages is more pages than a book can hold"));
        count = 0;
        for (int n = 1; n <= book_.count(); ++n)
            count = std::max(count, pageMarkerNumber(book_.at(n)).value_or(0));
        return count;
    }

    // The last opening and closing marker of a page, as page selection takes them.
    std::optional<std::pair<int, int>> run(const std::u16string& opening,
                                           const std::u16string& closing, const QString& label)
    {
        // A named empty vector lets a missing marker bind by reference; a temporary in the
        // conditional would make it copy the found vector.
        static const std::vector<int> none;
        const auto o = segmentsOf_.find(opening);
        const auto c = segmentsOf_.find(closing);
        const std::vector<int>& opens = o == segmentsOf_.end() ? none : o->second;
        const std::vector<int>& closes = c == segmentsOf_.end() ? none : c->second;
        // Both are tested before leaving, so a page lacking both markers gets two reports.
        if (opens.empty())
            on(label, QStringLiteral("\"") + toQString(opening) + QStringLiteral("\" is missing"));
        if (closes.empty())
            on(label, QStringLiteral("\"") + toQString(closing) + QStringLiteral("\" is missing"));
        if (opens.empty() || closes.empty())
            return std::nullopt;
        if (opens.size() > 1)
            at(opens.front(),
               QStringLiteral("\"") + toQString(opening)
                   + QStringLiteral("\" appears more than once; the last counts"));
        if (closes.size() > 1)
            at(closes.front(),
               QStringLiteral("\"") + toQString(closing)
                   + QStringLiteral("\" appears more than once; the last counts"));
        // Openings at 4 and 20 with a closing at 15: the repeat is reported at 4, then 15 < 20
        // makes the page empty, though 4 to 15 would have been in order.
        if (closes.back() < opens.back()) {
            on(label,
               QStringLiteral("\"") + toQString(closing) + QStringLiteral("\" comes before \"")
                   + toQString(opening) + QStringLiteral("\"; the page shows empty"));
            return std::nullopt;
        }
        return std::pair{opens.back(), closes.back()};
    }

    void strayPages(long long pages)
    {
        // Goes by opening markers alone. With pages at 12, a marker for 12 passes and one for 13
        // is reported.
        for (int n = 1; n <= book_.count(); ++n) {
            const auto number = pageMarkerNumber(book_.at(n));
            if (number && (*number < 1 || *number > pages))
                at(n,
                   toQString(redadar::pageOpening(*number))
                       + QStringLiteral(" lies beyond hpages and is never shown"));
        }
    }
};

}  // namespace

BookSegments::BookSegments(const redadar::docstore& store,
                           std::optional<std::vector<SegmentKind>> kinds)
    : store_(store)
    , kinds_(std::move(kinds))
{
    for (const redadar::Segment& s : redadar::Segments(store.doctext, store.doclen)) {
        start_.push_back(s.pos);
        text_.push_back(s.text);
    }
    // Needs the finished count. A list that is too short is dropped whole, so kind() answers none
    // throughout and the text check falls back on font tags.
    if (kinds_ && int(kinds_->size()) < count())
        kinds_.reset();
}

// Needs first and close within 1 to count() and first not past close; neither is tested here. With
// segments starting at 0, 6, 10 and 25, first 2 and close 4 ask for 19 units from 6.
std::u16string_view BookSegments::pageText(int first, int close) const
{
    const std::int64_t from = start_[std::size_t(first - 1)];
    return redadar::textRun(store_.doctext, from, start_[std::size_t(close - 1)] - from);
}

// Renumbers from 1: first 8 and close 10 copy lengths 8 to 10 into out[1] to out[3] and put the 0
// in out[4]; out[0] is left alone.
void BookSegments::pageLengths(int first, int close, redadar::LengthTable& out) const
{
    // The list ends at the first 0: slots past it are never read.
    for (int n = first; n <= close; ++n)
        out[std::size_t(n - first + 1)] = store_.doclen[std::size_t(n)];
    // A page that fills the table has no room for the ending 0.
    if (close - first + 2 <= redadar::kMaxSegments)
        out[std::size_t(close - first + 2)] = 0;
}

std::u16string_view BookSegments::at(int n) const
{
    return n >= 1 && n <= count() ? text_[std::size_t(n - 1)] : std::u16string_view();
}

std::optional<SegmentKind> BookSegments::kind(int n) const
{
    if (!kinds_ || n < 1 || n > count())
        return std::nullopt;
    return (*kinds_)[std::size_t(n - 1)];
}

// The results own their strings, so they may outlive the store.
std::vector<Problem> findProblems(const redadar::docstore& store,
                                  std::optional<std::vector<SegmentKind>> kinds)
{
    return Checker(store, std::move(kinds)).run();
}

}  // namespace fln
