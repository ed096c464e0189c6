// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QString>

#include <optional>
#include <vector>

namespace fln {

// The store does not record whether a segment was a tag or a text run; the checks need
// to know, so the file is scanned once more for it.
enum class SegmentKind { Tag, Text };

// The kind of each of the book's first count segments, as the reader's scan finds them;
// none when the file cannot be read again or yields fewer segments.
std::optional<std::vector<SegmentKind>> segmentKinds(const QString& path, int count);

}  // namespace fln
