// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include "runfln.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;

namespace {

bool allWhite(const QImage& image, const QRect& area)
{
    // QRect's bottom() and right() are the last row and column inside it, hence <=: QRect(0, 30,
    // 401, 225) covers rows 30 to 254, down to the last row of a 255-row band. An empty area
    // counts as white.
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            if (image.pixel(x, y) != 0xFFFFFFFFu)
                return false;
    return true;
}

::testing::AssertionResult holds(const QImage& image, QPoint at, const QImage& picture, QSize size)
{
    // Pixels are compared one to one from the picture's top left corner, so a scaled or shifted
    // picture fails; size may be smaller than the picture to check a cropped one.
    for (int y = 0; y < size.height(); ++y)
        for (int x = 0; x < size.width(); ++x)
            if (image.pixel(at.x() + x, at.y() + y) != picture.pixel(x, y))
                return ::testing::AssertionFailure()
                    << "differs at picture pixel " << x << "," << y;
    return ::testing::AssertionSuccess();
}

class FlnRender : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QImage render(const QString& book, const QStringList& options)
    {
        const QString out = dir.filePath(u"band.png"_s);
        // Runs in one test share this name; without the removal, a run that wrote nothing would
        // hand back the band of the run before.
        QFile::remove(out);
        const FlnRun run =
            runFln(QStringList{u"render"_s, book} + options + QStringList{u"-o"_s, out});
        // An ASSERT cannot stand in a function that returns a value, so after a failed run the
        // caller may get a null image.
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        // RGB32 pixels read back with alpha 0xFF, which the comparison with 0xFFFFFFFF relies on.
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    }
};

}  // namespace

TEST_F(FlnRender, PicturesLandWhereTheLayoutPutsThem)
{
    const QImage garden(samplePath("garden.bmp"));
    ASSERT_EQ(garden.size(), QSize(120, 90));
    const QImage top = render(samplePath("sample.fln"), {u"--page"_s, u"1"_s});
    ASSERT_EQ(top.size(), QSize(401, 255));
    EXPECT_TRUE(holds(top, {140, 94}, garden, {120, 90}));

    // Two steps down: the band starts 20 rows lower.
    const QImage scrolled =
        render(samplePath("sample.fln"), {u"--page"_s, u"1"_s, u"--scroll"_s, u"2"_s});
    // The picture moves up by those rows: 94 - 20 = 74.
    EXPECT_TRUE(holds(scrolled, {140, 74}, garden, {120, 90}));
}

TEST_F(FlnRender, TheSnowPictureIsCroppedByItsTag)
{
    const QImage snow(samplePath("snow.bmp"));
    ASSERT_EQ(snow.size(), QSize(160, 100));
    const QImage band = render(samplePath("sample.fln"), {u"--page"_s, u"4"_s});
    // The picture is 160 x 100, and only its top left 120 x 80 is drawn, at full scale.
    EXPECT_TRUE(holds(band, {140, 78}, snow, {120, 80}));
    // The strip right of the crop starts at 140 + 120 = 260; uncropped, the picture would reach
    // column 299.
    EXPECT_TRUE(allWhite(band, QRect(260, 78, 60, 80)));
    // Likewise below, from row 78 + 80 = 158, where an uncropped picture would go on to row 177.
    EXPECT_TRUE(allWhite(band, QRect(140, 158, 160, 8)));
}

TEST_F(FlnRender, AMissingPictureLeavesItsPlaceWhite)
{
    const QImage band = render(fixturePath("example.fln"), {u"--page"_s, u"1"_s});
    EXPECT_TRUE(allWhite(band, QRect(0, 30, 401, 225)));
    // Without this line an entirely blank band would pass the test.
    EXPECT_FALSE(allWhite(band, QRect(8, 10, 176, 17)));  // the text line
    EXPECT_TRUE(allWhite(band, QRect(0, 0, 401, 10)));
}

TEST_F(FlnRender, ViewSizeAndBandsBelowThePage)
{
    const QImage small =
        render(fixturePath("example.fln"), {u"--page"_s, u"1"_s, u"--view-inner"_s, u"200x50"_s});
    EXPECT_EQ(small.size(), QSize(200, 50));
    // At 10 rows a step the band starts at row 170, well past the text line.
    const QImage below =
        render(fixturePath("example.fln"), {u"--page"_s, u"1"_s, u"--scroll"_s, u"17"_s});
    EXPECT_TRUE(allWhite(below, below.rect()));
}

TEST_F(FlnRender, WindowsStyleNamesFindTheirPictures)
{
    // The same book beside pictures whose names differ in case from the tags.
    ASSERT_TRUE(QFile::copy(samplePath("sample.fln"), dir.filePath(u"book.fln"_s)));
    ASSERT_TRUE(QFile::copy(samplePath("garden.bmp"), dir.filePath(u"GARDEN.BMP"_s)));
    ASSERT_TRUE(QFile::copy(samplePath("snow.bmp"), dir.filePath(u"Snow.Bmp"_s)));
    const QImage band = render(dir.filePath(u"book.fln"_s), {u"--page"_s, u"1"_s});
    EXPECT_TRUE(holds(band, {140, 94}, QImage(samplePath("garden.bmp")), {120, 90}));
    // The render shows page 1 only, while the snow picture stands on page 4; check goes over the
    // book and must find no problem.
    const FlnRun check = runFln({u"check"_s, dir.filePath(u"book.fln"_s)});
    EXPECT_EQ(check.exitCode, 0) << check.out.toStdString();
}
