// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "view/pagetext.h"

namespace redadar::view {

// Joins a drawing's text operations into one string; pageLines walks them with the same filter and
// separator, so a change to either must be made in both or the offsets drift.
std::u16string pageText(const Drawing& drawing)
{
    std::u16string text;
    bool first = true;
    forEachOp(drawing, [&](const DrawOp& op) {
        if (op.kind != DrawOp::Kind::Text)
            return;
        // A flag, not text.empty(): an empty first line is still followed by a line feed.
        if (!first)
            text += u'\n';
        first = false;
        text += lineText(drawing, op);
    });
    return text;
}

std::vector<PageLine> pageLines(const Drawing& drawing)
{
    std::vector<PageLine> lines;
    std::size_t at = 0;
    forEachOp(drawing, [&](const DrawOp& op) {
        if (op.kind != DrawOp::Kind::Text)
            return;
        if (!lines.empty())
            ++at;  // the line feed between lines
        const std::size_t length = lineText(drawing, op).size();
        lines.push_back({at, length, op.slot, op.x, op.y});
        // Lines "ab", "" and "c" start at 0, 3 and 4.
        at += length;
    });
    return lines;
}

}  // namespace redadar::view
