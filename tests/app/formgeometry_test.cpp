// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include "app/formgeometry.h"
#include "app/stripzones.h"

using namespace redadar::app;

namespace {

// Tests the layout and hit-test arithmetic on plain values, with no window. A design geometry is
// filled in, layoutForm and dragSplit change it in place, and splitterMove joins the band test,
// the gap test and the drag, reporting which applied. The splitter tests start from a geometry
// that has been laid out once, because their limits are measured from the view's top and the text
// area's bottom. The strip tests turn positions in twips into buttons.
bool same(const UnitRect& a, const UnitRect& b)
{
    return a.left == b.left && a.top == b.top && a.width == b.width && a.height == b.height;
}

// Compares exactly, with no tolerance, so a layout that should leave a geometry alone fails here
// even if it just rewrites a value with a rounding error.
bool same(const FormGeometry& a, const FormGeometry& b)
{
    return a.scaleWidth == b.scaleWidth && a.scaleHeight == b.scaleHeight
        && same(a.picture1, b.picture1) && same(a.vscroll1, b.vscroll1) && same(a.text1, b.text1)
        && same(a.text2, b.text2) && same(a.text4, b.text4) && same(a.text3, b.text3);
}

// Gives the start geometry for the drag tests: view 28 to 287, text area 292 to 370, status fields
// at 375. It uses EXPECT because ASSERT cannot be used in a function that returns a value.
FormGeometry laidOut()
{
    FormGeometry g = designGeometry();
    EXPECT_TRUE(layoutForm(g));
    return g;
}

TEST(FormLayout, DesignInWindowUnits)
{
    // The design table's values, to hundredths across, exactly as the window stores them.
    const FormGeometry g = designGeometry();
    EXPECT_EQ(g.scaleWidth, 417.02);
    EXPECT_EQ(g.scaleHeight, 392);
    struct Case {
        const char* name;
        UnitRect got, expected;
    };
    for (const Case& c : {Case{"Picture1", g.picture1, {0, 28, 382.35, 232}},
                          Case{"VScroll1", g.vscroll1, {388.29, 28, 15.85, 232}},
                          Case{"Text1", g.text1, {0, 266, 403.15, 78}},
                          Case{"Text2", g.text2, {0, 350, 195.14, 18}},
                          Case{"Text4", g.text4, {194.15, 350, 77.26, 18}},
                          Case{"Text3", g.text3, {270.42, 350, 132.73, 18}}})
        EXPECT_TRUE(same(c.got, c.expected)) << c.name << ": " << c.got.left << ", " << c.got.top
                                             << ", " << c.got.width << ", " << c.got.height;
}

TEST(FormLayout, WorkedExampleAtTheDesignSize)
{
    const FormGeometry g = laidOut();
    // The widths follow from ScaleWidth: 417.02 - 16 = 401.02 for the view and 417.02 - 211 =
    // 206.02 for Text2. They need a tolerance because such decimals are not exact in binary.
    EXPECT_NEAR(g.picture1.width, 401.02, 1e-9);
    EXPECT_NEAR(g.text1.width, 417.02, 1e-9);
    EXPECT_NEAR(g.text2.width, 206.02, 1e-9);
    // The status fields are chained: Text4 starts where Text2 ends, at 206.02, and Text3 where
    // Text4 ends, at 206.02 + 77.26 = 283.28.
    EXPECT_NEAR(g.text4.left, 206.02, 1e-9);
    EXPECT_NEAR(g.text3.left, 283.28, 1e-9);
    EXPECT_NEAR(g.vscroll1.left, 399.02, 1e-9);
    // Downwards the text area keeps its 78 and the view takes the rest: 392 - 78 - 55 = 259. The
    // 55 is the view's top of 28, the gap of 5 and the 22 below the text area.
    EXPECT_EQ(g.picture1.height, 259);
    EXPECT_EQ(g.vscroll1.height, 259);
    EXPECT_EQ(g.text1.top, 292);
    EXPECT_EQ(g.text2.top, 375);
    EXPECT_EQ(g.text3.top, 375);
    EXPECT_EQ(g.text4.top, 375);
    // Read, never written: the view's top, the status heights, the fixed widths.
    EXPECT_EQ(g.picture1.top, 28);
    EXPECT_EQ(g.vscroll1.top, 28);
    EXPECT_EQ(g.text1.height, 78);
    EXPECT_EQ(g.text2.height, 18);
    EXPECT_NEAR(g.text4.width, 77.26, 1e-9);
    EXPECT_NEAR(g.text3.width, 132.73, 1e-9);
    EXPECT_NEAR(g.vscroll1.width, 15.85, 1e-9);
    // The invariants: 5-unit gap, text bottom at ScaleHeight - 22.
    EXPECT_EQ(g.text1.top - (g.picture1.top + g.picture1.height), 5);
    EXPECT_EQ(g.text1.top + g.text1.height, g.scaleHeight - 22);
}

TEST(FormLayout, NarrowerThan300ChangesNothing)
{
    // 299.99 lies just under the limit, so the comparison must use the fractional width and not a
    // rounded one.
    for (double width : {0.0, 150.0, 299.99}) {
        FormGeometry g = designGeometry();
        g.scaleWidth = width;
        const FormGeometry before = g;
        EXPECT_FALSE(layoutForm(g)) << width;
        EXPECT_TRUE(same(g, before)) << width;
    }
    FormGeometry g = designGeometry();
    // Exactly 300 is already laid out. The round number shows the fixed offsets: 16 less for the
    // view's width, 211 less for Text2 and 18 less for the bar's left edge.
    g.scaleWidth = 300;
    ASSERT_TRUE(layoutForm(g));
    EXPECT_EQ(g.picture1.width, 284);
    EXPECT_EQ(g.text2.width, 89);
    EXPECT_EQ(g.vscroll1.left, 282);
}

TEST(FormLayout, ViewAbove60KeepsTextAreaHeight)
{
    FormGeometry g = designGeometry();
    // 61 is just past the limit of 60, where the text area keeps its height and the view is
    // recomputed; the old 61 only picks the case and does not survive.
    g.picture1.height = 61;
    g.scaleHeight = 500;
    ASSERT_TRUE(layoutForm(g));
    EXPECT_EQ(g.text1.height, 78);
    EXPECT_EQ(g.picture1.height, 500 - 78 - 55);
    EXPECT_EQ(g.vscroll1.height, 500 - 78 - 55);
    EXPECT_EQ(g.text1.top, 28 + 367 + 5);
    EXPECT_EQ(g.text3.top, 400 + 78 + 5);
}

TEST(FormLayout, View60OrLessKeepsItsHeight)
{
    FormGeometry g = designGeometry();
    // At 60 the roles swap: the view keeps its height and the text area takes the rest, 392 - 60 -
    // 55 = 277. The text top of 93 matches that view, 28 + 60 + 5.
    g.picture1.height = 60;
    g.vscroll1.height = 60;
    g.text1.top = 93;
    ASSERT_TRUE(layoutForm(g));
    EXPECT_EQ(g.picture1.height, 60);
    EXPECT_EQ(g.vscroll1.height, 60);
    EXPECT_EQ(g.text1.top, 93);
    EXPECT_EQ(g.text1.height, 392 - 60 - 55);
    EXPECT_EQ(g.text2.top, 93 + 277 + 5);
    EXPECT_EQ(g.text4.top, 375);
}

TEST(FormLayout, LayoutAfterADragKeepsTheSplit)
{
    // View heights 48..300 across the band; both branches give the dragged heights back.
    for (double y : {78.0, 85.0, 90.0, 91.0, 200.0, 330.0}) {
        FormGeometry g = laidOut();
        dragSplit(g, y);
        const FormGeometry dragged = g;
        ASSERT_TRUE(layoutForm(g));
        EXPECT_EQ(g.picture1.height, dragged.picture1.height) << y;
        EXPECT_EQ(g.text1.top, dragged.text1.top) << y;
        EXPECT_EQ(g.text1.height, dragged.text1.height) << y;
        EXPECT_EQ(g.vscroll1.height, dragged.vscroll1.height) << y;
        EXPECT_EQ(g.text2.top, 375) << y;
    }
}

TEST(Splitter, DragMovesTheSplitToThePointer)
{
    FormGeometry g = laidOut();
    dragSplit(g, 200);
    // The text area starts 3 below the pointer and the view ends 2 above it, which keeps the gap
    // of 5. The text bottom stays at 370, so its height is 370 - 203 = 167.
    EXPECT_EQ(g.text1.top, 203);
    EXPECT_EQ(g.text1.height, 167);
    EXPECT_EQ(g.picture1.height, 170);
    EXPECT_EQ(g.vscroll1.height, 170);
    EXPECT_EQ(g.picture1.top + g.picture1.height, 198);  // y - 2
    EXPECT_EQ(g.text1.top + g.text1.height, 370);        // ScaleHeight - 22
    EXPECT_EQ(g.text2.top, 375);                         // status fields stay

    struct Limit {
        double y;
        double view;
        double text;
    };
    // At the band's ends neither part vanishes: y 78 leaves a view of 48, and y 330 leaves a text
    // area of 370 - 333 = 37.
    for (Limit limit : {Limit{78, 48, 289}, Limit{330, 300, 37}}) {
        FormGeometry h = laidOut();
        dragSplit(h, limit.y);
        EXPECT_EQ(h.picture1.height, limit.view) << limit.y;
        EXPECT_EQ(h.text1.height, limit.text) << limit.y;
    }
}

TEST(Splitter, BandIncludesBothLimits)
{
    const FormGeometry g = laidOut();  // view top 28, text area 292..370
    struct Case {
        double y;
        bool inBand;
    };
    // 330.5 is outside, so the position is compared as it is, without rounding to a whole unit.
    for (Case c : {Case{77, false}, Case{78, true}, Case{200, true}, Case{330, true},
                   Case{330.5, false}, Case{331, false}})
        EXPECT_EQ(inSplitterBand(g, c.y), c.inBand) << c.y;
}

TEST(Splitter, GapIsStrictlyBetweenViewAndText)
{
    const FormGeometry g = laidOut();  // view bottom 287, text top 292
    struct Case {
        double y;
        bool inGap;
    };
    // The view's bottom at 287 and the text top at 292 do not count as gap, so among whole
    // positions just 288 to 291 do.
    for (Case c : {Case{286, false}, Case{287, false}, Case{288, true}, Case{291, true},
                   Case{292, false}, Case{293, false}})
        EXPECT_EQ(inSplitterGap(g, c.y), c.inGap) << c.y;
}

TEST(Splitter, OnlyTheLeftButtonAloneDrags)
{
    struct Case {
        int buttons;
        bool drags;
    };
    // The buttons are compared as a whole and not tested for the left bit: left together with
    // right or middle does not drag. The move still reports the band in each case, and 150 lies
    // well away from the gap.
    for (Case c : {Case{0, false}, Case{kLeftButton, true}, Case{kRightButton, false},
                   Case{kMiddleButton, false}, Case{kLeftButton | kRightButton, false},
                   Case{kLeftButton | kMiddleButton, false}}) {
        FormGeometry g = laidOut();
        const SplitterMove move = splitterMove(g, 150, c.buttons);
        EXPECT_TRUE(move.inBand) << c.buttons;
        EXPECT_FALSE(move.overGap) << c.buttons;
        EXPECT_EQ(move.dragged, c.drags) << c.buttons;
        EXPECT_EQ(g.picture1.height, c.drags ? 120 : 259) << c.buttons;
    }
}

TEST(Splitter, PointerShapeIsTakenBeforeTheDragMoves)
{
    FormGeometry g = laidOut();
    // 289 is in the gap before the move; the dragged view ends at 287, gap still around 289.
    SplitterMove move = splitterMove(g, 289, kLeftButton);
    EXPECT_TRUE(move.overGap);
    EXPECT_TRUE(move.dragged);
    // Far from the gap: the arrow, and the drag still moves the split there.
    move = splitterMove(g, 100, kLeftButton);
    // The first move left the view ending at 287. This drag puts the gap at 98 to 103, around the
    // pointer at 100, so a test made after the drag would say true; false shows that the old
    // geometry was used.
    EXPECT_FALSE(move.overGap);
    EXPECT_EQ(g.picture1.height, 70);
}

TEST(Splitter, OutsideTheBandNothingHappens)
{
    // The left button is held throughout, so it is the position alone that prevents the drag.
    for (double y : {0.0, 77.0, 331.0, 391.0}) {
        FormGeometry g = laidOut();
        const FormGeometry before = g;
        const SplitterMove move = splitterMove(g, y, kLeftButton);
        EXPECT_FALSE(move.inBand) << y;
        EXPECT_FALSE(move.dragged) << y;
        EXPECT_TRUE(same(g, before)) << y;
    }
}

TEST(WindowUnits, AcrossAndDown)
{
    EXPECT_EQ(unitsAcross(421), 417.02);
    EXPECT_EQ(pixelsAcross(417.02), 421);
    // Across, 421 pixels are 417.02 units, so 401.02 units come to about 404.85 pixels; the result
    // is rounded to 405, not cut to 404. Down, the 259 below passes through unchanged.
    EXPECT_EQ(pixelsAcross(401.02), 405);  // the view's outer width
    EXPECT_EQ(pixelsAcross(399.02), 403);
    EXPECT_EQ(pixelsAcross(15.85), 16);
    EXPECT_EQ(pixelsAcross(206.02), 208);
    EXPECT_EQ(pixelsAcross(283.28), 286);
    EXPECT_EQ(pixelsDown(259), 259);
    // The least width that layoutForm accepts, 300 units, therefore lies between 302 and 303
    // pixels.
    EXPECT_LT(unitsAcross(302), 300);
    EXPECT_GE(unitsAcross(303), 300);
}

TEST(FileStrip, ZonesSplitAt340And680Twips)
{
    struct Case {
        double x;
        FileZone zone;
    };
    // The zones leave out their borders: exactly 340 and exactly 680 belong to no button, while
    // 339.9 and 340.1 already do.
    for (Case c :
         {Case{0, FileZone::New}, Case{330, FileZone::New}, Case{339.9, FileZone::New},
          Case{340, FileZone::None}, Case{340.1, FileZone::Open}, Case{345, FileZone::Open},
          Case{675, FileZone::Open}, Case{679.9, FileZone::Open}, Case{680, FileZone::None},
          Case{680.1, FileZone::Save}, Case{690, FileZone::Save}, Case{1020, FileZone::Save}})
        EXPECT_EQ(fileStripZone(c.x), c.zone) << c.x;
}

TEST(FileStrip, PixelsLandOnTheirButtons)
{
    // A press is measured at its pixel's left edge: 15 twips a pixel.
    EXPECT_EQ(fileStripZone(stripTwips(22)), FileZone::New);
    // Pixel 23 is at 345 twips and pixel 46 at 690. As 340 and 680 are not multiples of 15, no
    // whole pixel lands on a border, and a press on the strip cannot fall between two buttons.
    EXPECT_EQ(fileStripZone(stripTwips(23)), FileZone::Open);
    EXPECT_EQ(fileStripZone(stripTwips(45)), FileZone::Open);
    EXPECT_EQ(fileStripZone(stripTwips(46)), FileZone::Save);
    EXPECT_EQ(fileStripZone(stripTwips(68)), FileZone::Save);
}

TEST(ArrowStrip, TurnsForwardRightOf340Twips)
{
    using redadar::view::Turn;
    struct Case {
        double x;
        Turn turn;
    };
    // Unlike the file strip, this one has no dead point: 340 itself still turns back, and anything
    // above it turns forward.
    for (Case c : {Case{0, Turn::Previous}, Case{100, Turn::Previous}, Case{340, Turn::Previous},
                   Case{340.5, Turn::Next}, Case{341, Turn::Next}, Case{400, Turn::Next},
                   Case{690, Turn::Next}})
        EXPECT_EQ(arrowStripTurn(c.x), c.turn) << c.x;
    // Pixel 22 ends at 330 twips, pixel 23 starts at 345.
    EXPECT_EQ(arrowStripTurn(stripTwips(22)), Turn::Previous);
    EXPECT_EQ(arrowStripTurn(stripTwips(23)), Turn::Next);
}

}  // namespace
