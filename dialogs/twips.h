// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QRect>

#include <cmath>

namespace redadar::dialogs {

// Designs are laid out in twips, 15 to a pixel; each value rounds on its own.
// 15 is odd, so a whole number of twips is never exactly half-way between pixels.
inline int twipsToPixels(int twips) { return static_cast<int>(std::lround(twips / 15.0)); }

inline QRect twipsRect(int left, int top, int width, int height)
{
    return QRect(twipsToPixels(left), twipsToPixels(top), twipsToPixels(width),
                 twipsToPixels(height));
}

}  // namespace redadar::dialogs
