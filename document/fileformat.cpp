// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The reader's scan (segmentscan.h) over a text held whole: it is fed in pieces between
// two progress reports, and the segments are then moved to the front of the joined
// text in place, so a large text needs no second copy.
#include "fileformat.h"

#include "segments.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace redadar {

std::optional<Refusal> scanSegments(std::u16string T, ScanResult& out, const ScanProgress& progress)
{
    const std::int64_t L = static_cast<std::int64_t>(T.size());
    SegmentScanner scanner;
    ProgressSteps steps(progress, L);
    // The scan runs to the end for the sake of the progress display; with no display
    // the text is fed whole.
    for (std::int64_t i = 0; i < L;) {
        const std::int64_t to = progress ? std::min(L, std::max(i + 1, steps.next())) : L;
        if (auto r =
                scanner.feed(std::u16string_view(T).substr(std::size_t(i), std::size_t(to - i))))
            return r;
        i = to;
        steps.report(i);
    }
    if (auto r = scanner.finish())
        return r;
    const std::vector<SegmentSpan>& spans = scanner.spans();
    out.doclen = lengthsOf(spans);
    out.tags = tagsOf(spans);
    if (spansInOrder(spans)) {
        char16_t* t = T.data();
        std::int64_t w = 0;
        for (const SegmentSpan& s : spans) {
            std::copy(t + s.from, t + s.from + s.length, t + w);
            w += s.length;
        }
        T.resize(static_cast<std::size_t>(w));
        T.shrink_to_fit();
        out.doctext = std::move(T);
    } else {
        // A ">" inside a text run repeats earlier characters: build the text afresh.
        out.doctext.clear();
        for (const SegmentSpan& s : spans)
            out.doctext.append(T, static_cast<std::size_t>(s.from),
                               static_cast<std::size_t>(s.length));
    }
    return std::nullopt;
}

void readHead(docstore& store)
{
    for (const Segment& s : Segments(store.doctext, store.doclen)) {
        if (s.slot == 1)
            store.hversion = s.text;
        if (s.slot >= kFirstFieldSegment) {
            const int i = s.slot - kFirstFieldSegment;
            store.*kStoreHeadFields[std::size_t(i)] = headValue(static_cast<HeadField>(i), s.text);
            if (i + 1 == kHeadFields)
                break;
        }
    }
}

std::optional<Refusal> checkHead(const LengthTable& d)
{
    if (segmentCount(d) < kHeadSegments)
        return Refusal("見出しのセグメントが7つに足りません");
    if (d[1] + d[2] > kMaxFirstTwoSegments)
        return Refusal("最初の2つのセグメントが長すぎます");
    for (int i = 0; i < kHeadFields; ++i) {
        const auto field = static_cast<HeadField>(i);
        if (std::int64_t{d[std::size_t(headSegment(field))]}
            < std::int64_t(shortestHeadSegment(field)))
            return Refusal("見出しのセグメントが短すぎます");
    }
    return std::nullopt;
}

std::optional<Refusal> scanBook(std::u16string joined, docstore& store,
                                const ScanProgress& progress, std::vector<bool>* tags)
{
    ScanResult result;
    if (auto r = scanSegments(std::move(joined), result, progress))
        return r;
    if (auto r = checkHead(result.doclen))
        return r;

    store.doctext = std::move(result.doctext);
    store.doclen = result.doclen;
    readHead(store);
    if (tags)
        *tags = std::move(result.tags);
    return std::nullopt;
}

namespace {

// Walks the segment list, telling for each segment whether it is written bare: when the
// next one is "/font". Two bare lines in a row would read back as one text run, and a bare
// first line as a file that opens with text, so a segment after a bare one, and the first,
// stay in angle brackets.
template <class Visit>
void walkForWriting(const docstore& store, Visit&& visit)
{
    const Segments segments(store.doctext, store.doclen);
    bool previousBare = true;
    for (const Segment& s : segments) {
        const bool bare = !previousBare && segments.followed(s) && segments.after(s) == kFontEnd;
        visit(s.text, bare);
        previousBare = bare;
    }
}

}  // namespace

std::u16string bookLines(const docstore& store)
{
    std::u16string out;
    walkForWriting(store, [&out](std::u16string_view seg, bool bare) {
        if (!bare)
            out += u'<';
        out += seg;
        if (!bare)
            out += u'>';
        out += u"\r\n";
    });
    return out;
}

std::optional<sjis::EncodeError> encodeBook(const docstore& store, std::string& out)
{
    out.clear();
    out.reserve(2 * store.doctext.size()
                + 4 * static_cast<std::size_t>(segmentCount(store.doclen)));
    std::optional<sjis::EncodeError> error;
    std::size_t charsBefore = 0;
    walkForWriting(store, [&](std::u16string_view seg, bool bare) {
        if (error)
            return;
        if (!bare)
            out += '<';
        if (auto e = sjis::encode(seg, out, true)) {
            error = sjis::EncodeError{charsBefore + e->position, e->character};
            return;
        }
        charsBefore += seg.size();
        if (!bare)
            out += '>';
        out += "\r\n";
    });
    return error;
}

}  // namespace redadar
