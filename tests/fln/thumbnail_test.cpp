// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QFile>
#include <QImage>
#include <QTemporaryDir>

#include <cmath>

#include "runfln.h"
#include "tests/support/imagecheck.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;

namespace {

// Pixels with ink on them; text scaled down to a few pixels is grey, not black.
int inkedPixels(const QImage& image)
{
    int inked = 0;
    // Each comparison adds 1 or 0; a grey level of 200 or more is taken as paper.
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
        // With no --page among the options the band shows the index, which is what the thumbnail
        // is compared with.
        const QString out = dir.filePath(u"band.png"_s);
        // Both bands of a test go to this one name, so an old file must not pass for a new one.
        QFile::remove(out);
        const FlnRun run =
            runFln(QStringList{u"render"_s, samplePath("sample.fln"), u"-o"_s, out} + options);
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
    // The height follows from the width: 255 * 128 / 401 = 81.4, so 81. No --size means 256, and
    // 802, twice the view's width, shows that a thumbnail may also be larger than the band.
    const Case cases[] = {
        {{}, {256, 163}},
        {{u"--size"_s, u"128"_s}, {128, 81}},
        {{u"--size=32"_s}, {32, 20}},
        {{u"--size"_s, u"802"_s}, {802, 510}},
    };
    const QImage index = band({});
    const QImage page1 = band({u"--page"_s, u"1"_s});
    for (const Case& c : cases) {
        const QString out = dir.filePath(u"thumb.png"_s);
        // The cases write to the same file; a leftover thumbnail could hide a run that wrote none.
        QFile::remove(out);
        const FlnRun run =
            runFln(QStringList{u"thumbnail"_s, samplePath("sample.fln"), out} + c.options);
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage thumb = QImage(out).convertToFormat(QImage::Format_RGB32);
        // 255 * N / 401, to the nearest pixel either way.
        EXPECT_EQ(thumb.width(), c.expected.width());
        EXPECT_NEAR(thumb.height(), c.expected.height(), 1);
        // The program also reports the size as JSON on standard output, and it must agree with the
        // file.
        EXPECT_EQ(run.json().value(u"width"_s).toInt(), thumb.width());
        EXPECT_GT(inkedPixels(thumb), 0) << c.expected.width();
        // It looks like the index band brought to its size, not like page 1.
        const QImage small =
            index.scaled(thumb.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        // Both bands take the thumbnail's exact size, even where its height is a pixel off the
        // ideal, so that the images can be compared pixel by pixel.
        const QImage other =
            page1.scaled(thumb.size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
        EXPECT_LT(meanDifference(thumb, small), 4.0) << c.expected.width();
        // The margin scales with the match: at a difference of 1.5 from the index, page 1 must
        // differ by more than 4. The added 1 keeps the test meaningful when the index matches
        // exactly.
        EXPECT_GT(meanDifference(thumb, other), 2 * meanDifference(thumb, small) + 1);
    }
}

TEST_F(FlnThumbnail, BadCallsAndBooksWriteNothing)
{
    const QString out = dir.filePath(u"thumb.png"_s);
    struct Case {
        QStringList args;
        int exitCode;
    };
    // Exit code 2 stands for a call that is wrong in itself, such as no output name, a size of 0
    // or an option thumbnail does not take; 1 stands for a proper call whose book is refused or
    // missing.
    const Case cases[] = {
        {{u"thumbnail"_s, samplePath("sample.fln")}, 2},
        {{u"thumbnail"_s, samplePath("sample.fln"), out, u"--size"_s, u"0"_s}, 2},
        {{u"thumbnail"_s, samplePath("sample.fln"), out, u"--size"_s, u"big"_s}, 2},
        {{u"thumbnail"_s, samplePath("sample.fln"), out, u"--size"_s, u"100000"_s}, 2},
        {{u"thumbnail"_s, samplePath("sample.fln"), out, u"--page"_s, u"1"_s}, 2},
        {{u"thumbnail"_s, fixturePath("fln/refused.fln"), out}, 1},
        {{u"thumbnail"_s, dir.filePath(u"missing.fln"_s), out}, 1},
    };
    for (const Case& c : cases) {
        const FlnRun run = runFln(c.args);
        EXPECT_EQ(run.exitCode, c.exitCode) << c.args.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty());
        // No case may create the file, so it needs no removal between them, and one that did would
        // fail the later ones too.
        EXPECT_FALSE(QFile::exists(out)) << c.args.join(u' ').toStdString();
    }
    // Here the call and the book are good but the output's folder does not exist: a failure to
    // write gives 1, not 2.
    const FlnRun run =
        runFln({u"thumbnail"_s, samplePath("sample.fln"), dir.filePath(u"no/such/t.png"_s)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.isEmpty());
}
