// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QColor>

#include <set>

#include "pictures.h"
#include "tests/support/imagecheck.h"
#include "view/canvas.h"

using namespace redadar::test;
using namespace redadar::view;

namespace {

// A band of a view w x h logical pixels at a device pixel ratio.
QImage bandAt(const PageCanvas& canvas, std::int64_t top, qreal dpr, int w = 401, int h = 255)
{
    QImage target(deviceSize(QSize(w, h), dpr), QImage::Format_RGB32);
    target.setDevicePixelRatio(dpr);
    target.fill(Qt::black);  // whatever the view held before
    canvas.paintBand(target, top);
    return target;
}

// Keeps one canvas through a test, so a later bandAt meets whatever earlier calls left in it. The
// folder is declared first and so outlives the canvas that was given its path.
class RatioBand : public ::testing::Test {
protected:
    PictureFolder folder;
    PageCanvas canvas;

    void show(const std::vector<TestOp>& ops, std::int64_t innerHeight = 600, int innerWidth = 401)
    {
        canvas.setDrawing(drawingOf(ops, innerHeight, innerWidth), folder.docdir());
    }
};

}  // namespace

TEST(DeviceSize, CoversTheLogicalSize)
{
    struct Case {
        QSize logical;
        qreal dpr;
        QSize device;
    };
    // Sizes round up, not to the nearest: 441.1 gives 442. Each side is held at zero on its own,
    // so a width of -3 gives 0 while the height of 10 still gives 20.
    const std::vector<Case> cases = {
        {{401, 255}, 1.0, {401, 255}}, {{401, 255}, 2.0, {802, 510}},
        {{401, 255}, 1.5, {602, 383}},  // 601.5 and 382.5: the half-covered pixel counts
        {{401, 255}, 1.1, {442, 281}},  // 441.1 and 280.5
        {{0, 0}, 2.0, {0, 0}},         {{-3, 10}, 2.0, {0, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dpr);
        EXPECT_EQ(deviceSize(c.logical, c.dpr), c.device);
    }
}

TEST_F(RatioBand, TextAtRatioTwoIsFinerNotDoubled)
{
    show({textOp(10, 20, u"庭の花ABC")});
    const QImage single = bandAt(canvas, 0, 1.0);
    const QImage twice = bandAt(canvas, 0, 2.0);
    ASSERT_EQ(twice.size(), QSize(802, 510));
    EXPECT_EQ(twice.devicePixelRatio(), 2.0);

    // The same place on the page, in device pixels.
    const QRect ink1 = inkBounds(single);
    const QRect ink2 = inkBounds(twice);
    ASSERT_FALSE(ink1.isNull());
    ASSERT_FALSE(ink2.isNull());
    EXPECT_NEAR(ink2.left(), 2 * ink1.left(), 2);
    EXPECT_NEAR(ink2.top(), 2 * ink1.top(), 3);
    // Logical pixel n covers device pixels 2n and 2n + 1, so a right or bottom edge lands on the
    // second of the pair, while left and top edges land on the first.
    EXPECT_NEAR(ink2.right(), 2 * ink1.right() + 1, 3);
    EXPECT_NEAR(ink2.bottom(), 2 * ink1.bottom() + 1, 3);
    // Three full-width and three half-width characters: 72 logical pixels across.
    EXPECT_TRUE(QRect(20, 40, 144, 34).contains(ink2));

    // Drawn at the device's size: edges fall inside 2 x 2 blocks, which a doubled
    // page never has.
    EXPECT_EQ(mixedBlocks(single.scaled(802, 510)), 0);
    // The scaled copy above is the control: scaled() repeats pixels by default, so its blocks are
    // uniform and the count is 0.
    EXPECT_GT(mixedBlocks(twice), 100);
}

TEST_F(RatioBand, PicturesAreScaledSmoothlyToTheirLogicalPlace)
{
    const QImage garden = patternPicture(40, 30, 1);
    std::set<QRgb> colours;
    for (int y = 0; y < garden.height(); ++y)
        for (int x = 0; x < garden.width(); ++x)
            colours.insert(garden.pixel(x, y));

    // Whole, and cropped by a tag smaller than the picture.
    struct Case {
        TestOp op;
        QRect device;
    };
    // The third tag, 90 x 60, is larger than the picture, which keeps its own size: 80 x 60 device
    // pixels are expected, not 180 x 120.
    const std::vector<Case> cases = {
        {imageOp(10, 20, 40, 30, u"garden.bmp"), QRect(20, 40, 80, 60)},
        {imageOp(100, 7, 25, 15, u"garden.bmp"), QRect(200, 14, 50, 30)},
        {imageOp(30, 50, 90, 60, u"garden.bmp"), QRect(60, 100, 80, 60)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.device.x());
        show({c.op});
        const QImage twice = bandAt(canvas, 0, 2.0);
        // The bounds can match exactly because the pattern has no white pixel, even along its
        // edges.
        EXPECT_EQ(inkBounds(twice), c.device);
        int blended = 0;
        // QRect's bottom and right are the last pixels inside it, hence the inclusive comparisons.
        for (int y = c.device.top(); y <= c.device.bottom(); ++y)
            for (int x = c.device.left(); x <= c.device.right(); ++x)
                blended += colours.count(twice.pixel(x, y)) == 0;
        // A doubled copy would hold only the picture's own colours.
        EXPECT_GT(blended, c.device.width() * c.device.height() / 4);
    }
}

TEST_F(RatioBand, EveryBandIsThatPartOfTheWholeCanvasAtEachRatio)
{
    std::vector<TestOp> ops;
    // The quarter-pixel steps, 0, 7.25, 14.5, 21.75 and 29, put text at fractional positions,
    // where a band painted separately could differ from the whole.
    for (int line = 0; line < 30; ++line)
        ops.push_back(textOp(line % 5 * 7.25, 10 + 16 * line, u"春の庭に花が咲くABC"));
    ops.push_back(imageOp(300, 12, 40, 30, u"garden.bmp"));
    ops.push_back(imageOp(20, 200, 30, 20, u"Mixed.BMP"));
    // This text lies over the second picture, so the bands must also keep the drawing order.
    ops.push_back(textOp(25, 205, u"上に重ねる"));
    show(ops, 520);

    for (const qreal dpr : {2.0, 1.5, 1.25}) {
        SCOPED_TRACE(dpr);
        // The reference comes from a new canvas at each ratio, while the fixture's canvas goes
        // through all three ratios and carries over anything it keeps.
        PageCanvas whole;
        whole.setDrawing(drawingOf(ops, 520), folder.docdir());
        const QImage all = bandAt(whole, 0, dpr, 401, 600);
        const int canvasRows = deviceSize(QSize(401, 520), dpr).height();
        // Bands of 40 rows every 30 rows overlap by 10, and the last, at 540, lies wholly below
        // the 520 rows of the page.
        for (std::int64_t top = 0; top < 560; top += 30) {
            const QImage shown = bandAt(canvas, top, dpr, 401, 40);
            // A band's first device row is its logical top rounded to the nearest: at 1.25, row 30
            // is 37.5 and becomes 38.
            const int from = int(std::llround(double(top) * dpr));
            for (int y = 0; y < shown.height(); ++y) {
                const bool below = from + y >= canvasRows;
                for (int x = 0; x < shown.width(); ++x)
                    ASSERT_EQ(shown.pixel(x, y), below ? kWhite : all.pixel(x, from + y))
                        << "band at row " << top << ", pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(RatioBand, ChangingTheRatioNeverServesRowsPaintedAtTheOther)
{
    std::vector<TestOp> ops;
    for (int line = 0; line < 40; ++line)
        ops.push_back(textOp(4, 10 + 16 * line, u"保たれた行ABC"));
    ops.push_back(imageOp(200, 30, 40, 30, u"garden.bmp"));
    show(ops, 700);
    const QImage single = bandAt(canvas, 20, 1.0);
    const QImage twice = bandAt(canvas, 20, 2.0);

    PageCanvas fresh;
    fresh.setDrawing(drawingOf(ops, 700), folder.docdir());
    // The fresh canvas has painted at no other ratio, so a row left over from ratio 1 in the other
    // image would show as a difference.
    EXPECT_EQ(bandAt(fresh, 20, 2.0), twice);
    // Going back to each earlier ratio checks the switch in both directions.
    EXPECT_EQ(bandAt(canvas, 20, 1.0), single);
    EXPECT_EQ(bandAt(canvas, 20, 2.0), twice);
    EXPECT_EQ(bandAt(canvas, 20, 1.5), bandAt(fresh, 20, 1.5));
}
