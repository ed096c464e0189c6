// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The scan (segmentscan.h) over a text held whole: it is fed in pieces between two
// progress reports, and the segments are then moved to the front of the joined text in
// place, so a large text needs no second copy.
#include "referencereader.h"

#include <algorithm>
#include <cstdint>

#include "document/fileformat.h"
#include "document/segments.h"
#include "document/sjistables.h"

namespace redadar::reference {

namespace {

// Decodes bytes, handing each character to sink; an invalid lead byte becomes an escape
// and decoding goes on at the byte after it.
template <class Sink>
void decodeInto(std::string_view bytes, Sink&& sink)
{
    namespace tables = sjis::tables;
    const auto* p = reinterpret_cast<const unsigned char*>(bytes.data());
    const auto* end = p + bytes.size();
    while (p < end) {
        const unsigned char b = *p;
        if (b < 0x80) {
            sink(static_cast<char16_t>(b));
            ++p;
            continue;
        }
        const char16_t s = tables::kSingle[b];
        if (s != tables::kLeadMark) {
            sink(s);
            ++p;
            continue;
        }
        if (p + 1 < end) {
            const char16_t c = tables::kPair[(b << 8) | p[1]];
            if (c != 0) {
                sink(c);
                p += 2;
                continue;
            }
        }
        sink(static_cast<char16_t>(0xDC00 + b));
        ++p;
    }
}

}  // namespace

std::u16string decode(std::string_view bytes)
{
    std::u16string out;
    out.reserve(bytes.size());
    decodeInto(bytes, [&out](char16_t c) { out.push_back(c); });
    return out;
}

void decodeJoined(std::string_view bytes, std::u16string& out)
{
    // Through a small buffer: appending to reserved space touches only the memory the
    // text needs, where a resize would zero-fill an upper bound first.
    constexpr std::size_t kChunk = 16384;
    char16_t buffer[kChunk];
    std::size_t n = 0;
    out.reserve(out.size() + bytes.size());
    decodeInto(bytes, [&](char16_t c) {
        buffer[n] = c;
        n += (c != u'\r' && c != u'\n');
        if (n == kChunk) {
            out.append(buffer, n);
            n = 0;
        }
    });
    out.append(buffer, n);
}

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
        // A ">" inside a text run repeats earlier characters: build the text afresh, in
        // one allocation, since it can be many times the joined text.
        out.doctext.clear();
        out.doctext.reserve(totalLength(spans));
        for (const SegmentSpan& s : spans)
            out.doctext.append(T, static_cast<std::size_t>(s.from),
                               static_cast<std::size_t>(s.length));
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

std::u16string bookLines(const docstore& store)
{
    std::u16string out;
    const Segments segments(store.doctext, store.doclen);
    // Bare only before "/font": two bare lines in a row would read back as one text run,
    // and a bare first line as a file that opens with text.
    bool previousBare = true;
    for (const Segment& s : segments) {
        const bool bare = !previousBare && segments.followed(s) && segments.after(s) == kFontEnd;
        if (!bare)
            out += u'<';
        out += s.text;
        if (!bare)
            out += u'>';
        out += u"\r\n";
        previousBare = bare;
    }
    return out;
}

}  // namespace redadar::reference
