// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "fileformat.h"

#include "segments.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace redadar {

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
