// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Only "<" and ">" need anything done, so the loop jumps from one to the next, eight
// characters at a time where the processor has SSE2. A ">" decides textstart only once
// the next bracket, or the text scanned past it, shows whether "<" follows it.
#include "segmentscan.h"

#include "docstore.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace redadar {

namespace {

const char16_t* nextAngle(const char16_t* p, const char16_t* end)
{
#if defined(__SSE2__)
    const __m128i lt = _mm_set1_epi16(u'<');
    const __m128i gt = _mm_set1_epi16(u'>');
    for (; end - p >= 8; p += 8) {
        const __m128i v = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
        const int mask =
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(v, lt), _mm_cmpeq_epi16(v, gt)));
        if (mask != 0)
            return p + __builtin_ctz(static_cast<unsigned>(mask)) / 2;
    }
#endif
    for (; p < end; ++p)
        if (*p == u'<' || *p == u'>')
            return p;
    return end;
}

}  // namespace

std::optional<Refusal> SegmentScanner::store(std::int64_t from, std::int64_t length, bool tag)
{
    if (listEnded_)
        return std::nullopt;
    if (length == 0) {
        // An empty tag ends the list.
        listEnded_ = true;
        return std::nullopt;
    }
    if (length > kMaxSegmentLength)
        return Refusal("32767文字を超えるセグメントがあります");
    if (spans_.size() >= static_cast<std::size_t>(kMaxSegments))
        return Refusal("セグメントが10000を超えています");
    spans_.push_back({from, length, tag});
    return std::nullopt;
}

std::optional<Refusal> SegmentScanner::angle(std::int64_t i, bool close)
{
    if (last_ < 0 && i != 0)
        return Refusal("先頭がタグではありません");
    // A ">" starts a text run unless "<" comes right after it.
    if (closePending_) {
        closePending_ = false;
        if (close || i != last_ + 1)
            textstart_ = last_ + 1;
    }
    const bool afterClose = lastClose_ && i == last_ + 1;
    last_ = i;
    lastClose_ = close;
    if (!close) {
        tagstart_ = i + 1;
        if (i == 0 || afterClose)
            return std::nullopt;
        if (textstart_ < 0)
            return Refusal("タグの外に文字があります");
        return store(textstart_, i - textstart_, false);
    }
    if (tagstart_ < 0)
        return Refusal("先頭がタグではありません");
    if (auto r = store(tagstart_, i - tagstart_, true))
        return r;
    closePending_ = true;
    return std::nullopt;
}

std::optional<Refusal> SegmentScanner::reach(std::int64_t position)
{
    if (last_ < 0 && position > 0)
        return Refusal("先頭がタグではありません");
    // A character after the last ">" that was not given is no "<".
    if (closePending_ && position > last_ + 1) {
        closePending_ = false;
        textstart_ = last_ + 1;
    }
    position_ = position;
    return std::nullopt;
}

std::optional<Refusal> SegmentScanner::feed(std::u16string_view piece)
{
    const char16_t* const base = piece.data();
    const char16_t* const end = base + piece.size();
    for (const char16_t* p = nextAngle(base, end); p < end; p = nextAngle(p + 1, end))
        if (auto r = angle(position_ + (p - base), *p == u'>'))
            return r;
    return reach(position_ + static_cast<std::int64_t>(piece.size()));
}

std::optional<Refusal> SegmentScanner::finish()
{
    if (position_ == 0)
        return Refusal("ファイルが空です");
    if (closePending_) {
        closePending_ = false;
        textstart_ = last_ + 1;
    }
    return std::nullopt;
}

LengthTable lengthsOf(const std::vector<SegmentSpan>& spans)
{
    LengthTable lengths{};
    for (std::size_t k = 0; k < spans.size(); ++k)
        lengths[k + 1] = static_cast<std::int16_t>(spans[k].length);
    return lengths;
}

std::size_t totalLength(const std::vector<SegmentSpan>& spans)
{
    std::size_t total = 0;
    for (const SegmentSpan& s : spans)
        total += static_cast<std::size_t>(s.length);
    return total;
}

std::vector<bool> tagsOf(const std::vector<SegmentSpan>& spans)
{
    std::vector<bool> tags;
    tags.reserve(spans.size());
    for (const SegmentSpan& s : spans)
        tags.push_back(s.tag);
    return tags;
}

bool spansInOrder(const std::vector<SegmentSpan>& spans)
{
    std::int64_t end = 0;
    for (const SegmentSpan& s : spans) {
        if (s.from < end)
            return false;
        end = s.from + s.length;
    }
    return true;
}

}  // namespace redadar
