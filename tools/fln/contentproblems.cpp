// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "problems.h"

#include "document/numbers.h"
#include "document/sjis.h"
#include "view/canvas.h"
#include "view/layout.h"

namespace fln {

namespace {

using redadar::leadingNumber;
using redadar::roundHalfEven;
using redadar::wholeQuotient;

QString text(std::u16string_view s)
{
    return QString::fromUtf16(s.data(), qsizetype(s.size()));
}

bool startsWith(std::u16string_view s, std::u16string_view prefix)
{
    return s.substr(0, prefix.size()) == prefix;
}

// How many characters of t the drawing pass prints in lines of capacity k: L lines
// fixed by the byte length, each cut two characters ahead of the capacity.
std::size_t drawnCharacters(std::u16string_view t, long long k)
{
    const long long lines = redadar::sjis::byteLength(t) / k + 1;
    std::size_t s = 0;
    for (long long line = 0; line < lines && s < t.size(); ++line) {
        std::size_t n = 1;
        // Bytes of the n + 2 characters from s, kept as n grows.
        long long ahead = 0;
        for (std::size_t i = s; i < std::min(t.size(), s + 3); ++i)
            ahead += redadar::sjis::charBytes(t[i]);
        while (s + n < t.size() && ahead < k) {
            if (s + n + 2 < t.size())
                ahead += redadar::sjis::charBytes(t[s + n + 2]);
            ++n;
        }
        s += n;
    }
    return std::min(s, t.size());
}

// The numeric value that starts skip characters after the first "word", up to the
// next double quote; none when the word or the quote is missing.
struct Attribute {
    bool word = false;
    bool quote = false;
    double value = 0;
};

Attribute attribute(std::u16string_view tag, std::u16string_view word, std::size_t skip)
{
    Attribute a;
    const std::size_t at = tag.find(word);
    a.word = at != std::u16string_view::npos;
    const std::size_t start = a.word ? at + skip : skip - 1;
    if (start > tag.size())
        return a;
    const std::size_t end = tag.find(u'"', start);
    a.quote = end != std::u16string_view::npos;
    a.value = leadingNumber(tag.substr(start, a.quote ? end - start : std::u16string_view::npos));
    return a;
}

class PageChecker {
public:
    PageChecker(const BookSegments& book, int close, PictureLookup& pictures,
                std::vector<Problem>& out)
        : book_(book), close_(close), pictures_(pictures), out_(out)
    {
    }

    void segment(int n)
    {
        const std::u16string_view s = book_.at(n);
        if (startsWith(s, u"p al")) {
            if (s.size() < 10 || (s[9] != u'l' && s[9] != u'c' && s[9] != u'r'))
                at(n, "alignment tag has no l, c or r at character 10");
        } else if (startsWith(s, u"img ")) {
            picture(n, s);
        } else if (startsWith(s, u"font")) {
            font(n, s);
        }
    }

private:
    const BookSegments& book_;
    int close_;
    PictureLookup& pictures_;
    std::vector<Problem>& out_;
    const redadar::view::ViewMeasures view_{};

    void at(int n, const QString& what) { out_.push_back({what, n, {}}); }

    void picture(int n, std::u16string_view s)
    {
        const std::size_t nameEnd = s.find(u'"', 9);
        if (nameEnd == std::u16string_view::npos) {
            at(n, "picture name has no closing quote");
        } else {
            checkPictureFile(n, std::u16string(s.substr(9, nameEnd - 9)), s);
        }
        if (!startsWith(s, u"img src") || s.find(u"height=\"") == std::u16string_view::npos)
            at(n, "picture is not counted in the page height: it needs img src and height=\"");
    }

    void checkPictureFile(int n, const std::u16string& name, std::u16string_view s)
    {
        const Attribute h = attribute(s, u"height", 8);
        const Attribute w = attribute(s, u"width", 7);
        if (!h.word)
            at(n, "picture tag has no height");
        else if (!h.quote)
            at(n, "picture height has no closing quote");
        if (!w.word)
            at(n, "picture tag has no width");
        else if (!w.quote)
            at(n, "picture width has no closing quote");
        const double rw = roundHalfEven(w.value);
        const double rh = roundHalfEven(h.value);
        if (h.word && w.word && (rw <= 0 || rh <= 0))
            at(n, "picture size is zero or less; nothing is drawn");

        if (name.empty()) {
            at(n, "picture tag names no file");
            return;
        }
        const PictureLookup::Answer& picture = pictures_.find(name);
        if (picture.verdict == PictureLookup::Verdict::Outside)
            at(n, "picture name leaves the book's folder: " + text(name));
        else if (picture.verdict == PictureLookup::Verdict::Missing)
            at(n, "picture not found: " + text(name));
        else if (picture.verdict == PictureLookup::Verdict::Unreadable)
            at(n, "picture cannot be read: " + text(name));
        else if (rw > picture.size.width() || rh > picture.size.height())
            at(n, "picture is smaller than its tag; the rest stays blank: " + text(name));
    }

    void font(int n, std::u16string_view s)
    {
        if (s.size() < 29)
            at(n, "font tag is shorter than 29 characters; its size is read from what follows");
        const double u = 2 * leadingNumber(s.substr(std::min<std::size_t>(27, s.size()), 2)) / 3;
        const auto drawing = wholeQuotient(view_.innerWidth + 4, u);
        const auto estimate = wholeQuotient(view_.outerWidth, u);
        std::optional<long long> capacity;
        if (!drawing || !estimate)
            at(n, "font size gives a unit width of 0; one empty line is drawn");
        else if (*drawing - 1 <= 0 || *estimate - 1 <= 0)
            at(n, "font size leaves no room on a line; one empty line is drawn");
        else
            capacity = static_cast<long long>(*drawing) - 1;

        // The element is the tag, its text and "/font"; an empty one is the tag and "/font".
        if (n + 1 >= close_) {
            at(n, "font tag ends the page: its text is empty");
            return;
        }
        const std::u16string_view t = book_.at(n + 1);
        if (t == u"/font")
            return;
        if (n + 2 >= close_ || book_.at(n + 2) != u"/font")
            at(n, "font element is not closed by \"/font\"");
        if (capacity && drawnCharacters(t, *capacity) < t.size())
            at(n + 1, "text is longer than its lines hold; the end is not drawn");
    }
};

}  // namespace

void findContentProblems(const BookSegments& book, int first, int close,
                         PictureLookup& pictures, std::vector<Problem>& out)
{
    PageChecker page(book, close, pictures, out);
    for (int n = first; n < close; ++n)
        page.segment(n);
}

}  // namespace fln
