// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "view/pagetext.h"

namespace redadar::view {

std::u16string pageText(const Drawing& drawing)
{
    std::u16string text;
    bool first = true;
    forEachOp(drawing, [&](const DrawOp& op) {
        if (op.kind != DrawOp::Kind::Text)
            return;
        if (!first)
            text += u'\n';
        first = false;
        text += lineText(drawing, op);
    });
    return text;
}

}  // namespace redadar::view
