// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QRect>

#include <cmath>

namespace redadar::dialogs {

// Designs are laid out in twips, 15 to a pixel; each value rounds on its own.
// 15 is odd, so a whole number of twips is never exactly half-way between pixels.
inline constexpr int kTwipsPerPixel = 15;

inline int twipsToPixels(int twips)
{
    return static_cast<int>(std::lround(twips / double(kTwipsPerPixel)));
}

// A pixel's left or top edge, in twips.
inline double pixelsToTwips(int pixels)
{
    return pixels * double(kTwipsPerPixel);
}

// A control's place in a design: left, top, width and height in twips.
struct TwipsRect {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
};

inline QRect twipsRect(const TwipsRect& r)
{
    return QRect(twipsToPixels(r.left), twipsToPixels(r.top), twipsToPixels(r.width),
                 twipsToPixels(r.height));
}

inline QRect twipsRect(int left, int top, int width, int height)
{
    return twipsRect(TwipsRect{left, top, width, height});
}

}  // namespace redadar::dialogs
