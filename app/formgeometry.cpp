// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "formgeometry.h"

#include <cmath>

namespace redadar::app {

FormGeometry designGeometry()
{
    // The design's values in window units, as the window stores them (to hundredths).
    FormGeometry g;
    g.scaleWidth = 417.02;
    g.scaleHeight = 392;
    g.picture1 = {0, 28, 382.35, 232};
    g.vscroll1 = {388.29, 28, 15.85, 232};
    g.text1 = {0, 266, 403.15, 78};
    g.text2 = {0, 350, 195.14, 18};
    g.text4 = {194.15, 350, 77.26, 18};
    g.text3 = {270.42, 350, 132.73, 18};
    return g;
}

double unitsAcross(int pixels)
{
    // Kept to hundredths, as the design holds its values: 421 px is 417.02 units.
    return std::round(pixels * kTwipsPerPixel / kTwipsPerUnitAcross * 100.0) / 100.0;
}

int pixelsAcross(double units)
{
    return static_cast<int>(std::lround(units * kTwipsPerUnitAcross / kTwipsPerPixel));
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
    g.text2.width = g.scaleWidth - 211;
    g.text4.left = g.text2.width;
    g.text3.left = g.text2.width + g.text4.width;
    g.vscroll1.left = g.picture1.width - 2;
    if (g.picture1.height > 60) {
        g.picture1.height = g.scaleHeight - g.text1.height - 55;
        g.text1.top = g.picture1.top + g.picture1.height + 5;
        const double statusTop = g.text1.top + g.text1.height + 5;
        g.text2.top = statusTop;
        g.text3.top = statusTop;
        g.text4.top = statusTop;
        g.vscroll1.height = g.scaleHeight - g.text1.height - 55;
    } else {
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
    return y > g.picture1.top + g.picture1.height && y < g.text1.top;
}

void dragSplit(FormGeometry& g, double y)
{
    g.text1.top = y + 3;
    g.text1.height = g.scaleHeight - y - 25;
    g.picture1.height = y - 30;
    g.vscroll1.height = y - 30;
}

SplitterMove splitterMove(FormGeometry& g, double y, int buttons)
{
    SplitterMove move;
    move.inBand = inSplitterBand(g, y);
    if (!move.inBand)
        return move;
    move.overGap = inSplitterGap(g, y);
    if (buttons == kLeftButton) {
        dragSplit(g, y);
        move.dragged = true;
    }
    return move;
}

}  // namespace redadar::app
