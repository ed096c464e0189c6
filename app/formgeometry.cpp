// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "formgeometry.h"

#include <cmath>

#include "app/formdesign.h"

namespace redadar::app {

namespace {

// Kept to hundredths, as the design holds its values: 6315 twips are 417.02 units.
double acrossFromTwips(double twips)
{
    return std::round(twips / kTwipsPerUnitAcross * 100.0) / 100.0;
}

// Down, one unit is one pixel, so no rounding to hundredths is needed: 5880 twips are 392 units.
double downFromTwips(int twips)
{
    return twips / double(dialogs::kTwipsPerPixel);
}

UnitRect unitRect(const dialogs::TwipsRect& r)
{
    return {acrossFromTwips(r.left), downFromTwips(r.top), acrossFromTwips(r.width),
            downFromTwips(r.height)};
}

}  // namespace

FormGeometry designGeometry()
{
    FormGeometry g;
    g.scaleWidth = acrossFromTwips(design::kInnerWidth);
    g.scaleHeight = downFromTwips(design::kInnerHeight);
    g.picture1 = unitRect(design::kPicture1);
    g.vscroll1 = unitRect(design::kVScroll1);
    g.text1 = unitRect(design::kText1);
    g.text2 = unitRect(design::kText2);
    g.text4 = unitRect(design::kText4);
    g.text3 = unitRect(design::kText3);
    return g;
}

double unitsAcross(int pixels)
{
    return acrossFromTwips(dialogs::pixelsToTwips(pixels));
}

int pixelsAcross(double units)
{
    // Rounding to the nearest pixel takes back what the hundredths lost: 417.02 units come to
    // 421.001 pixels, so 421.
    return static_cast<int>(std::lround(units * kTwipsPerUnitAcross / dialogs::kTwipsPerPixel));
}

int pixelsDown(double units)
{
    return static_cast<int>(std::lround(units));
}

bool layoutForm(FormGeometry& g)
{
    if (g.scaleWidth < 300)
        return false;
    g.picture1.width = g.scaleWidth - 16;
    g.text1.width = g.scaleWidth;
    // The 211 units are the room for text4 and text3. At the designed width of 417.02, text2 gets
    // 206.02, text4 starts there, and text3 runs from 283.28 to 416.01.
    g.text2.width = g.scaleWidth - 211;
    g.text4.left = g.text2.width;
    g.text3.left = g.text2.width + g.text4.width;
    g.vscroll1.left = g.picture1.width - 2;
    // The height the view has before this layout decides which part takes up a change of the
    // window's height. Above 60 the view does and text1 keeps its height: as designed, 392 - 78 -
    // 55 gives a view of 259, text1 at 292 and the bottom row at 375.
    if (g.picture1.height > 60) {
        g.picture1.height = g.scaleHeight - g.text1.height - 55;
        g.text1.top = g.picture1.top + g.picture1.height + 5;
        const double statusTop = g.text1.top + g.text1.height + 5;
        g.text2.top = statusTop;
        g.text3.top = statusTop;
        g.text4.top = statusTop;
        g.vscroll1.height = g.scaleHeight - g.text1.height - 55;
    } else {
        // A view of 60 or less keeps its height and text1 takes the rest. The tops of both, and
        // the scroll bar's height, stay as they were.
        g.text1.height = g.scaleHeight - g.picture1.height - 55;
        const double statusTop = g.text1.top + g.text1.height + 5;
        g.text2.top = statusTop;
        g.text3.top = statusTop;
        g.text4.top = statusTop;
    }
    return true;
}

bool inSplitterBand(const FormGeometry& g, double y)
{
    return !(y < g.picture1.top + 50 || y > g.text1.top + g.text1.height - 40);
}

bool inSplitterGap(const FormGeometry& g, double y)
{
    // As designed, the view ends at 260 and text1 starts at 266, so y from 261 to 265 is in the
    // gap.
    return y > g.picture1.top + g.picture1.height && y < g.text1.top;
}

void dragSplit(FormGeometry& g, double y)
{
    g.text1.top = y + 3;
    g.text1.height = g.scaleHeight - y - 25;
    // The 30 is the view's designed top of 28 plus the 2 units left free above y. With y at 200
    // the view is 170 high and ends at 198, and text1 starts at 203.
    g.picture1.height = y - 30;
    g.vscroll1.height = y - 30;
}

SplitterMove splitterMove(FormGeometry& g, double y, int buttons)
{
    SplitterMove move;
    // Tested before any drag, as the band keeps both parts from being dragged down to nothing:
    // with the view's top at 28, y is at least 78 and the view at least 48 high.
    move.inBand = inSplitterBand(g, y);
    if (!move.inBand)
        return move;
    // Read before the drag, which puts the gap around y and would make this true each time.
    move.overGap = inSplitterGap(g, y);
    // An exact match, so left and right together (3) do not drag. The gap is not asked for either:
    // a pointer that outruns it still moves the split.
    if (buttons == kLeftButton) {
        dragSplit(g, y);
        move.dragged = true;
    }
    return move;
}

}  // namespace redadar::app
