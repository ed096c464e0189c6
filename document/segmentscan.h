// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "docstore.h"

namespace redadar {

// A reason why a text or file is outside the format, short and in Japanese.
using Refusal = std::string;

// One listed segment as a run of the joined text.
struct SegmentSpan {
    std::int64_t from;
    std::int64_t length;
    bool tag;  // closed by ">" rather than by "<"
};

// The reader's character loop over the joined text, fed in pieces in order, so that a
// file can be scanned while the rest of it is still being decoded. Only "<" and ">"
// matter, so a reader that has found them while decoding may hand over just those.
class SegmentScanner {
public:
    // Scans the next piece. After a refusal nothing more may be fed.
    std::optional<Refusal> feed(std::u16string_view piece);
    // The next angle bracket of the joined text: a "<", or a ">" where close is true, at
    // position i. Brackets are given in order.
    std::optional<Refusal> angle(std::int64_t i, bool close);
    // Every bracket before position has been given: the text is scanned up to there.
    std::optional<Refusal> reach(std::int64_t position);
    // Ends the text: refuses an empty one.
    std::optional<Refusal> finish();

    // Whether nothing that follows can change the list or refuse the text: the list
    // has ended and a text run has begun, so the rest needs no scanning.
    bool settled() const { return listEnded_ && textstart_ >= 0; }
    // Whether the list has ended: no bracket that follows can be inside a segment.
    bool listEnded() const { return listEnded_; }

    std::int64_t scanned() const { return position_; }
    const std::vector<SegmentSpan>& spans() const { return spans_; }

private:
    std::optional<Refusal> store(std::int64_t from, std::int64_t length, bool tag);

    std::vector<SegmentSpan> spans_;
    std::int64_t position_ = 0;    // characters scanned so far
    std::int64_t tagstart_ = -1;   // index after the last "<"
    std::int64_t textstart_ = -1;  // index after the last ">" not followed by "<"
    std::int64_t last_ = -1;       // index of the last bracket; -1 before the first
    bool lastClose_ = false;       // it was a ">"
    bool closePending_ = false;    // a ">" whose next character is not known yet
    bool listEnded_ = false;
};

// Whether every span starts at or after the end of the one before, as in any book whose
// text runs hold no ">": then the segments lie in the joined text in their own order.
bool spansInOrder(const std::vector<SegmentSpan>& spans);

// The length table of a scanned list.
LengthTable lengthsOf(const std::vector<SegmentSpan>& spans);

// The characters the listed segments hold together.
std::size_t totalLength(const std::vector<SegmentSpan>& spans);

// Per listed segment, whether it was a tag's inside (true) or a text run.
std::vector<bool> tagsOf(const std::vector<SegmentSpan>& spans);

}  // namespace redadar
