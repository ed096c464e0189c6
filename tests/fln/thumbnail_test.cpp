// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>

#include "runfln.h"

using namespace redadar::test;

namespace {

// The mean difference per channel of two images of one size, 0 to 255.
double meanDifference(const QImage& a, const QImage& b)
{
    double sum = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const QRgb p = a.pixel(x, y);
            const QRgb q = b.pixel(x, y);
            sum += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q))
                + std::abs(qBlue(p) - qBlue(q));
        }
    return sum / (3.0 * a.width() * a.height());
}

// Pixels with ink on them; text scaled down to a few pixels is grey, not black.
int inkedPixels(const QImage& image)
{
    int inked = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            inked += qGray(image.pixel(x, y)) < 200;
    return inked;
}

class FlnThumbnail : public ::testing::Test {
protected:
    QTemporaryDir dir;

    QImage band(const QStringList& options)
    {
        const QString out = dir.filePath("band.png");
        QFile::remove(out);
        const FlnRun run =
            runFln(QStringList{"render", samplePath("sample.fln"), "-o", out} + options);
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        return QImage(out).convertToFormat(QImage::Format_RGB32);
    }
};

}  // namespace

// The view's 401 x 255 first screen of the index, fitted into N x N with its shape kept.
TEST_F(FlnThumbnail, FitsTheIndexsFirstScreenIntoTheSize)
{
    struct Case {
        QStringList options;
        QSize expected;
    };
    const Case cases[] = {
        {{}, {256, 163}},
        {{"--size", "128"}, {128, 81}},
        {{"--size=32"}, {32, 20}},
        {{"--size", "802"}, {802, 510}},
    };
    const QImage index = band({});
    const QImage page1 = band({"--page", "1"});
    for (const Case& c : cases) {
        const QString out = dir.filePath("thumb.png");
        QFile::remove(out);
        const FlnRun run =
            runFln(QStringList{"thumbnail", samplePath("sample.fln"), out} + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage thumb = QImage(out).convertToFormat(QImage::Format_RGB32);
        // 255 * N / 401, to the nearest pixel either way.
        EXPECT_EQ(thumb.width(), c.expected.width());
        EXPECT_NEAR(thumb.height(), c.expected.height(), 1);
        EXPECT_EQ(run.json().value("width").toInt(), thumb.width());
        EXPECT_GT(inkedPixels(thumb), 0) << c.expected.width();
        // It looks like the index band brought to its size, not like page 1.
        const QImage small =
            index.scaled(thumb.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        const QImage other =
            page1.scaled(thumb.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(meanDifference(thumb, small), 4.0) << c.expected.width();
        EXPECT_GT(meanDifference(thumb, other), 2 * meanDifference(thumb, small) + 1);
    }
}

TEST_F(FlnThumbnail, BadCallsAndBooksWriteNothing)
{
    const QString out = dir.filePath("thumb.png");
    struct Case {
        QStringList args;
        int exitCode;
    };
    const Case cases[] = {
        {{"thumbnail", samplePath("sample.fln")}, 2},
        {{"thumbnail", samplePath("sample.fln"), out, "--size", "0"}, 2},
        {{"thumbnail", samplePath("sample.fln"), out, "--size", "big"}, 2},
        {{"thumbnail", samplePath("sample.fln"), out, "--size", "100000"}, 2},
        {{"thumbnail", samplePath("sample.fln"), out, "--page", "1"}, 2},
        {{"thumbnail", fixturePath("fln/refused.fln"), out}, 1},
        {{"thumbnail", dir.filePath("missing.fln"), out}, 1},
    };
    for (const Case& c : cases) {
        const FlnRun run = runFln(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        EXPECT_FALSE(QFile::exists(out)) << c.args.join(' ').toStdString();
    }
    const FlnRun run =
        runFln({"thumbnail", samplePath("sample.fln"), dir.filePath("no/such/t.png")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.isEmpty());
}
