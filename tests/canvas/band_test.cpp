// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QColor>

#include "pictures.h"
#include "tests/support/imagecheck.h"
#include "view/canvas.h"

using namespace redadar::test;
using namespace redadar::view;

namespace {

// Paints bands, slices of a page canvas as a view would show them, and checks their pixels. The
// fixture's show() turns text and image operations into a drawing for one canvas, and band()
// paints the rows from a given top into a new image. Results are compared with the source pattern,
// the bounds of the ink, another band or a newly made canvas. The canvas outlives each show() and
// band() call within a test, so later paints also reveal anything wrongly kept from earlier ones.
QImage band(const PageCanvas& canvas, std::int64_t top, int width = 401, int height = 255)
{
    QImage target(width, height, QImage::Format_RGB32);
    target.fill(Qt::black);  // whatever the view held before
    canvas.paintBand(target, top);
    return target;
}

int darkest(const QImage& image)
{
    // Starts at white, so an image without pixels reports 255.
    int least = 255;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            least = std::min(least, qGray(image.pixel(x, y)));
    return least;
}

// Whether image at (x, y) holds picture's top-left w x h pixels, pixel for pixel.
::testing::AssertionResult holdsPicture(const QImage& image, int x, int y, const QImage& picture,
                                        int w, int h)
{
    // Stops at the first difference and names it in picture coordinates. The caller keeps the w x
    // h area inside both images.
    for (int row = 0; row < h; ++row)
        for (int col = 0; col < w; ++col)
            if (image.pixel(x + col, y + row) != picture.pixel(col, row))
                return ::testing::AssertionFailure()
                    << "differs at picture pixel " << col << "," << row;
    return ::testing::AssertionSuccess();
}

class Band : public ::testing::Test {
protected:
    PictureFolder folder;
    PageCanvas canvas;
    // The expected pixels for garden.bmp, 40 wide and 30 high; the numbers in the tests below
    // follow from that size.
    const QImage garden = patternPicture(40, 30, 1);

    // The default height of 600 exceeds the 255 rows of a default band, so the canvas's lower edge
    // stays out of view for a band from the top.
    void show(const std::vector<TestOp>& ops, std::int64_t innerHeight = 600, int innerWidth = 401)
    {
        canvas.setDrawing(drawingOf(ops, innerHeight, innerWidth), folder.docdir());
    }
};

}  // namespace

TEST_F(Band, CroppedPictureIsItsTopLeftPixelForPixel)
{
    // The tag is 25 x 15 and the picture 40 x 30, so a scaled picture would fail the pixel
    // comparison; only a crop passes.
    show({imageOp(10, 20, 25, 15, u"garden.bmp")});
    const QImage top = band(canvas, 0);
    EXPECT_TRUE(holdsPicture(top, 10, 20, garden, 25, 15));
    EXPECT_EQ(inkBounds(top), QRect(10, 20, 25, 15));

    // Scrolled so that the band starts inside the picture: its rows 5 to 14 at the top.
    const QImage scrolled = band(canvas, 25);
    // Canvas row 25 is 5 rows below the tag's top at 20, which leaves 15 - 5 = 10 rows to see.
    EXPECT_TRUE(holdsPicture(scrolled, 10, 0, garden.copy(0, 5, 40, 25), 25, 10));
    EXPECT_EQ(inkBounds(scrolled), QRect(10, 0, 25, 10));
}

TEST_F(Band, TagLargerThanThePictureCopiesOnlyThePictureAndLeavesTheRest)
{
    // Text lies where the tag reaches beyond the picture: the copy leaves it as it was.
    show({textOp(60, 50, u"ABCD"), imageOp(10, 20, 90, 60, u"garden.bmp")});
    // The tag spans columns 10 to 99 and rows 20 to 79, but the picture fills only columns 10 to
    // 49 and rows 20 to 49.
    const QImage shown = band(canvas, 0);
    EXPECT_TRUE(holdsPicture(shown, 10, 20, garden, 40, 30));
    // Cutting at 50,50 starts just past the picture's corner, so ink found there can only come
    // from the text.
    const QRect ink = inkBounds(shown.copy(50, 50, 351, 205));
    EXPECT_FALSE(ink.isEmpty()) << "the text under the tag's empty part is gone";
    EXPECT_TRUE(inkBounds(shown.copy(0, 0, 401, 20)).isNull());
    EXPECT_TRUE(inkBounds(shown.copy(100, 0, 301, 255)).isNull());
}

TEST_F(Band, NoSizeOrNoPictureDrawsNothing)
{
    // Each page holds a single image operation, so any ink at all means that this case was drawn.
    // The sizes are tried with a picture that other tests do draw, which leaves the size as the
    // reason.
    const std::vector<std::vector<TestOp>> pages = {
        {imageOp(10, 20, 0, 15, u"garden.bmp")},
        {imageOp(10, 20, 25, 0, u"garden.bmp")},
        {imageOp(10, 20, -25, 15, u"garden.bmp")},
        {imageOp(10, 20, 25, -15, u"garden.bmp")},
        {imageOp(10, 20, 25, 15, u"missing.bmp")},
        {imageOp(10, 20, 25, 15, u"../outside.bmp")},
        {imageOp(10, 20, 25, 15, folder.outside().toStdU16String())},
        {imageOp(10, 20, 25, 15, u"dir.bmp")},
        {imageOp(10, 20, 25, 15, u"zero.bmp")},
        {imageOp(10, 20, 25, 15, u"pipe.bmp")},
        {imageOp(10, 20, 25, 15, u"outlink.bmp")},
        {imageOp(10, 20, 25, 15, u"outdir\\outside.bmp")},
    };
    for (std::size_t i = 0; i < pages.size(); ++i) {
        // Opening a pipe that has no writer can block, so show() runs under a guard, with
        // unblockFifo() at hand to release it.
        EXPECT_TRUE(finishesSoon([&] { show(pages[i]); }, [&] { folder.unblockFifo(); }))
            << "page " << i;
        EXPECT_TRUE(inkBounds(band(canvas, 0)).isNull()) << "page " << i;
    }
}

TEST_F(Band, WindowsNamesFindTheirPicture)
{
    show({imageOp(5, 5, 20, 10, u"SUB\\LEAF.BMP"), imageOp(100, 5, 40, 30, u"MIXED.bmp")});
    const QImage shown = band(canvas, 0);
    // The nested picture uses pattern 2 rather than garden's pattern 1, so finding the wrong file
    // would show.
    EXPECT_TRUE(holdsPicture(shown, 5, 5, patternPicture(20, 10, 2), 20, 10));
    EXPECT_TRUE(holdsPicture(shown, 100, 5, garden, 40, 30));
}

TEST_F(Band, ALinkInsideTheFolderIsDrawn)
{
    // An earlier test expects nothing for outdir\outside.bmp, yet a name through the same outdir
    // is drawn here: what counts is where the whole path ends, not the folders it passes.
    show({imageOp(5, 5, 40, 30, u"inlink.bmp"),
          imageOp(100, 5, 40, 30, u"outdir\\book\\garden.bmp")});
    const QImage shown = band(canvas, 0);
    EXPECT_TRUE(holdsPicture(shown, 5, 5, garden, 40, 30));
    EXPECT_TRUE(holdsPicture(shown, 100, 5, garden, 40, 30));
}

TEST_F(Band, TextIsBlackInsideItsLineBox)
{
    // Three full-width characters: 48 pixels across; the line box is 17 high.
    show({textOp(10.4, 20, u"庭の花")});
    const QImage shown = band(canvas, 0);
    const QRect ink = inkBounds(shown);
    ASSERT_FALSE(ink.isNull());
    // The pen at 10.4 rounds to column 10, and three characters of 16 pixels give the width of 48.
    EXPECT_TRUE(QRect(10, 20, 48, 17).contains(ink))
        << ink.x() << "," << ink.y() << " " << ink.width() << "x" << ink.height();
    // One character is 16 pixels wide, so ink wider than 30 proves that more than one was drawn.
    // The darkness limit leaves room for smoothed edges.
    EXPECT_GT(ink.width(), 30);
    EXPECT_LE(darkest(shown), 40);

    // The pen is rounded to the pixel, halves to even.
    show({textOp(10, 20, u"庭の花")});
    EXPECT_EQ(band(canvas, 0), shown);
    // Both halves go down to the even number: 10.5 to 10 and 20.5 to 20, the same place as before.
    show({textOp(10.5, 20.5, u"庭の花")});
    EXPECT_EQ(band(canvas, 0), shown);
    // Here the half goes up, 11.5 to 12, which is 2 pixels right of the first position.
    show({textOp(11.5, 20, u"庭の花")});
    EXPECT_EQ(inkBounds(band(canvas, 0)), ink.translated(2, 0));
}

TEST_F(Band, NothingIsDrawnOutsideTheCanvas)
{
    // Canvas inner area 401 x 100 in a view 460 x 200; everything crosses an edge.
    show({textOp(380, 92, u"はみ出す文字"), imageOp(390, 40, 40, 30, u"garden.bmp"),
          imageOp(-15, 85, 40, 30, u"garden.bmp"), textOp(-20, 10, u"左端")},
         100);
    const QImage shown = band(canvas, 0, 460, 200);
    // Intersecting the ink with the canvas area changes nothing only if all ink already lies
    // inside it.
    EXPECT_EQ(inkBounds(shown), QRect(0, 0, 401, 100) & inkBounds(shown));
    // From column 390 to the canvas edge at 401 there is room for 11 of the picture's 40 columns.
    EXPECT_TRUE(holdsPicture(shown, 390, 40, garden, 11, 30));
    // Starting at column -15 loses the first 15 columns and leaves 25; from row 85 to the edge at
    // 100 there is room for 15 rows.
    EXPECT_TRUE(holdsPicture(shown, 0, 85, garden.copy(15, 0, 25, 30), 25, 15));
    EXPECT_FALSE(inkBounds(shown.copy(0, 5, 20, 25)).isNull()) << "the left text is not cut";
}

TEST_F(Band, RowsBelowTheCanvasAreWhite)
{
    show({textOp(10, 80, u"最後の行"), imageOp(200, 60, 40, 30, u"garden.bmp")}, 100);
    // Row 100 is the first one below the canvas, so this band must be white from its very first
    // row.
    EXPECT_TRUE(inkBounds(band(canvas, 100)).isNull());
    EXPECT_TRUE(inkBounds(band(canvas, 5000)).isNull());
    const QImage partly = band(canvas, 70);
    EXPECT_FALSE(inkBounds(partly).isNull());
    // The band starts at row 70, so its first 30 rows are canvas and the other 225 lie below it.
    EXPECT_TRUE(inkBounds(partly.copy(0, 30, 401, 225)).isNull());
}

TEST_F(Band, DrawingOrderHoldsWhereTheRowsGoBack)
{
    // The picture starts above the text yet comes after it: it hides the text.
    show({imageOp(100, 100, 40, 30, u"garden.bmp")});
    const QImage pictureOnly = band(canvas, 0);
    show({textOp(104, 106, u"字"), imageOp(100, 100, 40, 30, u"garden.bmp")});
    // The character's 16 x 17 box at 104,106 lies wholly within the picture, so equality with the
    // picture alone means no trace of it is left.
    EXPECT_EQ(band(canvas, 0), pictureOnly);

    // The other way round the text lies on the picture, which shows around the glyph.
    show({imageOp(100, 100, 40, 30, u"garden.bmp"), textOp(104, 106, u"字")});
    const QImage over = band(canvas, 0);
    int changed = 0;
    for (int y = 100; y < 130; ++y)
        for (int x = 100; x < 140; ++x)
            changed += over.pixel(x, y) != pictureOnly.pixel(x, y);
    EXPECT_GT(changed, 10);
    // The box holds 16 * 17 = 272 pixels. Fewer changes than that mean the picture still shows
    // around the strokes, so the text brought no background of its own.
    EXPECT_LT(changed, 16 * 17);
    EXPECT_EQ(over.copy(0, 0, 401, 100), pictureOnly.copy(0, 0, 401, 100));
}

TEST_F(Band, EveryBandIsThatPartOfTheWholeCanvas)
{
    std::vector<TestOp> ops;
    // Steps of 7.25 give fractional pen positions, so rounding has to come out the same in every
    // band.
    for (int line = 0; line < 30; ++line)
        ops.push_back(textOp(line % 5 * 7.25, 10 + 16 * line, u"春の庭に花が咲くABC"));
    ops.push_back(imageOp(300, 12, 40, 30, u"garden.bmp"));
    ops.push_back(imageOp(20, 200, 30, 20, u"Mixed.BMP"));
    ops.push_back(textOp(25, 205, u"上に重ねる"));
    ops.push_back(imageOp(350, 470, 40, 30, u"garden.bmp"));
    show(ops, 520);
    const QImage whole = band(canvas, 0, 401, 520);

    // Steps of 7 against a line spacing of 16 let the bands cut lines at every offset, and going
    // on to 560 covers bands wholly below the canvas at 520.
    for (std::int64_t top = 0; top < 560; top += 7) {
        const QImage shown = band(canvas, top, 401, 33);
        QImage expected(401, 33, QImage::Format_RGB32);
        expected.fill(Qt::white);
        // Rows past the canvas keep the white fill: at top 497, rows 0 to 22 come from the canvas
        // and the last 10 stay white.
        for (int y = 0; y < 33 && top + y < 520; ++y)
            for (int x = 0; x < 401; ++x)
                expected.setPixel(x, y, whole.pixel(x, int(top + y)));
        ASSERT_EQ(shown, expected) << "band at row " << top;
    }
}

TEST_F(Band, AMillionRowsDownLooksLikeTheTop)
{
    // Only the shift differs between the two drawings, and the band's top moves with it, from 90
    // to 999090, so the two images must be equal.
    auto content = [](std::int64_t shift) {
        std::vector<TestOp> ops{textOp(10, double(shift + 100), u"百万行目の庭"),
                                imageOp(60, double(shift + 110), 40, 30, u"garden.bmp"),
                                textOp(30, double(shift + 120), u"重なる文字")};
        return ops;
    };
    show(content(0), 1000);
    const QImage nearTop = band(canvas, 90);
    ASSERT_FALSE(inkBounds(nearTop).isNull());

    // The same content a million rows down, among lines all the way from the top.
    std::vector<TestOp> ops;
    // The last of these lines starts at row 998986 and its box of 17 rows ends well above the
    // compared band.
    for (std::int64_t y = 10; y < 999'000; y += 16)
        ops.push_back(textOp(10, double(y), u"行"));
    for (const TestOp& op : content(999'000))
        ops.push_back(op);
    show(ops, 1'000'500);
    EXPECT_EQ(band(canvas, 999'090), nearTop);
}

TEST_F(Band, RepaintingAfterManyBandsOrANewDrawingShowsTheRightLines)
{
    // More lines than the canvas keeps shaped, each one different.
    std::vector<TestOp> ops;
    for (int line = 0; line < 3000; ++line)
        ops.push_back(textOp(
            8, 10 + 16 * line,
            std::u16string(u"第").append(QString::number(line).toStdU16String()).append(u"行")));
    show(ops, 10 + 16 * 3000);
    const QImage first = band(canvas, 0);
    // Steps of 250 are shorter than the band's 255 rows, so neighbouring bands overlap and no line
    // is passed over.
    for (std::int64_t top = 0; top < 16 * 3000; top += 250)
        band(canvas, top);
    EXPECT_EQ(band(canvas, 0), first);

    // A canvas without any painting behind it serves as the reference for the one that has shown
    // many bands.
    PageCanvas fresh;
    fresh.setDrawing(drawingOf(ops, 10 + 16 * 3000), folder.docdir());
    EXPECT_EQ(band(fresh, 24'000), band(canvas, 24'000));

    // The same operations with other texts: nothing of the old lines remains.
    for (TestOp& op : ops)
        op.text += u"改";
    // Positions and count stay the same and only the texts change, so a line remembered by its
    // place alone would show its old text.
    show(ops, 10 + 16 * 3000);
    fresh.setDrawing(drawingOf(ops, 10 + 16 * 3000), folder.docdir());
    EXPECT_EQ(band(canvas, 0), band(fresh, 0));
    // Guards the check before it: the added character must be visible, or two equal bands would
    // prove nothing about old lines.
    EXPECT_NE(band(canvas, 0), first);
}

TEST_F(Band, KeptRowsServeNoBandOfAnotherWidthOrAboveTheCanvas)
{
    std::vector<TestOp> ops;
    for (int line = 0; line < 40; ++line)
        ops.push_back(textOp(4, 10 + 16 * line, u"保たれた行ABC"));
    show(ops, 700);
    const QImage top = band(canvas, 0, 401, 255);
    // Painted only to leave rows from further down as the latest ones kept before the band above
    // the canvas is asked for.
    band(canvas, 300, 401, 255);

    // Rows above the canvas are white, the rest is the canvas from its top.
    const QImage above = band(canvas, -40, 401, 255);
    for (int y = 0; y < 255; ++y)
        for (int x = 0; x < 401; x += 5)
            ASSERT_EQ(above.pixel(x, y), y < 40 ? kWhite : top.pixel(x, y - 40)) << x << "," << y;

    // A narrower view gets the same rows cut to its width, not rows kept at 401.
    PageCanvas fresh;
    fresh.setDrawing(drawingOf(ops, 700), folder.docdir());
    // The narrow band comes between wide ones, and the 401 band after it checks the other
    // direction: rows painted at 200 must not serve a wider view.
    EXPECT_EQ(band(canvas, 20, 200, 255), band(fresh, 20, 200, 255));
    EXPECT_EQ(band(canvas, 20, 401, 255), band(fresh, 20, 401, 255));
}
