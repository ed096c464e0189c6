// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

namespace redadar::app {

// The main window's own units: 15.143194 twips across, 15 twips (one pixel) down.
inline constexpr double kTwipsPerUnitAcross = 15.143194;

// A control's outer rectangle inside the inner area, in window units.
struct UnitRect {
    double left = 0;
    double top = 0;
    double width = 0;
    double height = 0;
};

// What the layout and the splitter read and write: the inner area's scale size and
// the six controls they move.
struct FormGeometry {
    double scaleWidth = 0;
    double scaleHeight = 0;
    UnitRect picture1;
    UnitRect vscroll1;
    UnitRect text1;
    UnitRect text2;
    UnitRect text4;
    UnitRect text3;
};

// The controls as the window is designed, before any layout: the design's twips in
// window units, across kept to hundredths as the window stores them.
FormGeometry designGeometry();

// Pixels to window units and back, across and down.
double unitsAcross(int pixels);
int pixelsAcross(double units);
int pixelsDown(double units);

// The resize layout. Returns false, changing nothing, when ScaleWidth is below 300;
// otherwise fits the controls and returns true (the caller then lays the page out).
bool layoutForm(FormGeometry& g);

// The splitter's band: y from the view's top + 50 to the text area's bottom - 40,
// both limits included.
bool inSplitterBand(const FormGeometry& g, double y);

// Strictly between the view's bottom and the text area's top.
bool inSplitterGap(const FormGeometry& g, double y);

// Moves the split to y: the text area starts at y + 3, the view ends at y - 2.
void dragSplit(FormGeometry& g, double y);

// Button state as the splitter reads it: 1 left, 2 right, 4 middle.
inline constexpr int kLeftButton = 1;
inline constexpr int kRightButton = 2;
inline constexpr int kMiddleButton = 4;

// What a pointer move over the window's own area does.
struct SplitterMove {
    bool inBand = false;   // false: nothing happens at all
    bool overGap = false;  // north-south pointer, else arrow
    bool dragged = false;  // the split moved
};

// The splitter rule for one move: band test, pointer shape, drag with the left
// button alone. The caller recopies the view whenever inBand is true.
SplitterMove splitterMove(FormGeometry& g, double y, int buttons);

}  // namespace redadar::app
