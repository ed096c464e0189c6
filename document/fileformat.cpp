// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The reader's scan, one pass over the joined text: "<" remembers where a tag begins,
// ">" closes a tag from there (tagstart is never reset, so a ">" inside a text run
// closes a second, longer tag), and a "<" not right after ">" closes the text run that
// began after the last ">". A zero-length tag ends the segment list; the scan still runs
// to the end for the sake of the progress display. Progress is reported only when the
// percentage or the bar width changes, found by precomputed thresholds rather than a
// division per character. The pass records spans; the segments are then moved to the
// front of the joined text in place, so a large book needs no second copy.
#include "fileformat.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace redadar {

namespace {

// Smallest i (1-based) at which floor(i * scale / total) reaches value.
std::int64_t firstIndexReaching(std::int64_t value, std::int64_t scale, std::int64_t total)
{
    return (value * total + scale - 1) / scale;
}

class ProgressTracker {
public:
    ProgressTracker(const ScanProgress& cb, std::int64_t total, int track)
        : cb_(cb), total_(total), track_(std::max(track, 0))
    {
    }
    std::int64_t next() const { return next_; }

    void report(std::int64_t i)
    {
        const int percent = static_cast<int>(100 * i / total_);
        const int bar = track_ ? static_cast<int>(i * track_ / total_) : 0;
        if (percent != percent_ || bar != bar_) {
            percent_ = percent;
            bar_ = bar;
            if (cb_)
                cb_(percent, bar);
        }
        std::int64_t nextPercent = firstIndexReaching(percent + 1, 100, total_);
        std::int64_t nextBar = track_ ? firstIndexReaching(bar + 1, track_, total_) : total_ + 1;
        next_ = std::max(i + 1, std::min(nextPercent, nextBar));
    }

private:
    const ScanProgress& cb_;
    std::int64_t total_;
    std::int64_t track_;
    int percent_ = -1;
    int bar_ = -1;
    std::int64_t next_ = 1;
};

}  // namespace

namespace {

struct Span {
    std::int64_t from;
    std::int64_t length;
    bool tag;  // closed by ">" rather than by "<"
};

// The character loop: finds every segment of the list as a span of T, reports progress,
// and refuses what the tables cannot hold. Stops storing at the list's end.
std::optional<Refusal> findSegments(std::u16string_view T, std::vector<Span>& spans,
                                    const ScanProgress& progress, int trackWidth)
{
    const std::int64_t L = static_cast<std::int64_t>(T.size());
    if (L == 0)
        return Refusal("ファイルが空です");
    if (T[0] != u'<')
        return Refusal("先頭がタグではありません");

    ProgressTracker tracker(progress, L, trackWidth);
    std::int64_t tagstart = -1;   // 0-based index after the last "<"
    std::int64_t textstart = -1;  // 0-based index after the last ">" not followed by "<"
    bool listEnded = false;

    auto store = [&](std::int64_t from, std::int64_t len, bool tag) -> std::optional<Refusal> {
        if (listEnded)
            return std::nullopt;
        if (len == 0) {
            // An empty tag ends the list; past slot 10000 the list has ended anyway.
            listEnded = true;
            return std::nullopt;
        }
        if (len > kMaxSegmentLength)
            return Refusal("32767文字を超えるセグメントがあります");
        if (spans.size() >= static_cast<std::size_t>(kMaxSegments))
            return Refusal("セグメントが10000を超えています");
        spans.push_back({from, len, tag});
        return std::nullopt;
    };

    const char16_t* t = T.data();
    std::int64_t i = 0;  // 0-based: character i + 1 of the text
    while (i < L) {
        if (i + 1 >= tracker.next())
            tracker.report(i + 1);
        // Up to the next progress change only "<" and ">" need anything done.
        const std::int64_t stop = std::min(L, tracker.next() - 1);
        for (; i < stop; ++i) {
            const char16_t c = t[i];
            if (c == u'<') {
                tagstart = i + 1;
                if (i > 0 && t[i - 1] != u'>') {
                    if (textstart < 0)
                        return Refusal("タグの外に文字があります");
                    if (auto r = store(textstart, i - textstart, false))
                        return r;
                }
            } else if (c == u'>') {
                if (tagstart < 0)
                    return Refusal("先頭がタグではありません");
                if (auto r = store(tagstart, i - tagstart, true))
                    return r;
                if (i + 1 >= L || t[i + 1] != u'<')
                    textstart = i + 1;
            }
        }
    }
    return std::nullopt;
}

// Whether every span starts at or after the end of the one before: then the segments
// can be moved to the front of T one after another without overwriting what is to come.
bool inOrder(const std::vector<Span>& spans)
{
    std::int64_t end = 0;
    for (const Span& s : spans) {
        if (s.from < end)
            return false;
        end = s.from + s.length;
    }
    return true;
}

void fillLengths(const std::vector<Span>& spans, LengthTable& lengths)
{
    lengths.fill(0);
    for (std::size_t k = 0; k < spans.size(); ++k)
        lengths[k + 1] = static_cast<std::int16_t>(spans[k].length);
}

}  // namespace

std::optional<Refusal> scanSegments(std::u16string T, ScanResult& out,
                                    const ScanProgress& progress, int trackWidth)
{
    std::vector<Span> spans;
    spans.reserve(1024);
    if (auto r = findSegments(T, spans, progress, trackWidth))
        return r;
    fillLengths(spans, out.doclen);
    out.tags.clear();
    for (const Span& s : spans)
        out.tags.push_back(s.tag);
    if (inOrder(spans)) {
        char16_t* t = T.data();
        std::int64_t w = 0;
        for (const Span& s : spans) {
            std::copy(t + s.from, t + s.from + s.length, t + w);
            w += s.length;
        }
        T.resize(static_cast<std::size_t>(w));
        out.doctext = std::move(T);
    } else {
        // A ">" inside a text run repeats earlier characters: build the text afresh.
        out.doctext.clear();
        for (const Span& s : spans)
            out.doctext.append(T, static_cast<std::size_t>(s.from), static_cast<std::size_t>(s.length));
    }
    return std::nullopt;
}

void readHead(docstore& store)
{
    std::size_t start[8] = {};
    std::size_t pos = 0;
    for (int n = 1; n <= 7; ++n) {
        start[n] = pos;
        pos += static_cast<std::size_t>(store.doclen[n]);
    }
    auto cut = [&](int n, std::size_t prefix) {
        const std::size_t len = static_cast<std::size_t>(store.doclen[n]);
        return store.doctext.substr(start[n] + prefix, len - prefix - 1);
    };
    store.hversion = store.doctext.substr(0, static_cast<std::size_t>(store.doclen[1]));
    store.htitle = cut(3, 7);
    store.hwrote = cut(4, 6);
    store.hpages = cut(5, 9);
    store.hitems = cut(6, 9);
    store.hdate = cut(7, 6);
}

std::optional<Refusal> scanBook(std::u16string joined, docstore& store,
                                const ScanProgress& progress, int trackWidth,
                                std::vector<bool>* tags)
{
    ScanResult result;
    if (auto r = scanSegments(std::move(joined), result, progress, trackWidth))
        return r;
    const LengthTable& d = result.doclen;
    if (segmentCount(d) < 7)
        return Refusal("見出しのセグメントが7つに足りません");
    if (d[1] + d[2] > 32766)
        return Refusal("最初の2つのセグメントが長すぎます");
    if (d[3] < 8 || d[4] < 7 || d[5] < 10 || d[6] < 10 || d[7] < 7)
        return Refusal("見出しのセグメントが短すぎます");

    store.doctext = std::move(result.doctext);
    store.doclen = d;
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
    const std::u16string_view text = store.doctext;
    std::size_t pos = 0;
    bool previousBare = true;
    for (int k = 1; k <= kMaxSegments && store.doclen[k] != 0; ++k) {
        const auto len = static_cast<std::size_t>(store.doclen[k]);
        const std::u16string_view seg = text.substr(std::min(pos, text.size()), len);
        bool bare = false;
        if (!previousBare && k < kMaxSegments && store.doclen[k + 1] != 0) {
            const auto nextLen = static_cast<std::size_t>(store.doclen[k + 1]);
            const std::size_t nextPos = std::min(pos + len, text.size());
            bare = text.substr(nextPos, nextLen) == u"/font";
        }
        visit(seg, bare);
        previousBare = bare;
        pos += len;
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
    out.reserve(2 * store.doctext.size() + 4 * static_cast<std::size_t>(segmentCount(store.doclen)));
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
