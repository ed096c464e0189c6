// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "view/pagetext.h"

namespace redadar::view {

std::u16string pageText(const Drawing& drawing)
{
    std::u16string text;
    bool first = true;
    const auto add = [&](const DrawOp& op) {
        if (op.kind != DrawOp::Kind::Text)
            return;
        if (!first)
            text += u'\n';
        first = false;
        text += lineText(drawing, op);
    };
    if (drawing.textOps == TextOps::Listed) {
        for (const DrawOp& op : drawing.ops)
            add(op);
        return text;
    }
    std::vector<DrawOp> lines;
    for (const Element& element : drawing.elements) {
        lines.clear();
        lineOps(drawing, element, lines);
        for (const DrawOp& op : lines)
            add(op);
    }
    return text;
}

}  // namespace redadar::view
