// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QJsonArray>

#include "runfln.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;

namespace {

// Runs the segments, page and layout subcommands on the example and sample books and compares the
// JSON they print with values worked out by hand. The tests get their output through jsonOf, which
// expects exit code 0 and returns the parsed object. numbers and textOp build the expected parts
// in the same JSON form, so that whole arrays and objects compare in one step. No state passes
// from one test to another.
QJsonObject jsonOf(const QStringList& args)
{
    const FlnRun run = runFln(args);
    EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
    return run.json();
}

QJsonArray numbers(std::initializer_list<int> values)
{
    QJsonArray a;
    for (int v : values)
        a.append(v);
    return a;
}

// Objects compare by key and value, so the order of the keys here does not matter, but an extra
// key in the printed operation fails the comparison. The text is taken as Latin-1.
QJsonObject textOp(double x, double y, const char* text)
{
    return QJsonObject{
        {u"op"_s, u"text"_s}, {u"x"_s, x}, {u"y"_s, y}, {u"text"_s, QLatin1String(text)}};
}

}  // namespace

TEST(FlnSegments, ExampleBookHasItsHeadAndTwentyNineSegments)
{
    const QJsonObject j = jsonOf({u"segments"_s, fixturePath("example.fln")});
    const QJsonObject head = j[u"head"_s].toObject();
    EXPECT_EQ(head[u"hversion"_s], u"Redadar Document 1.0"_s);
    EXPECT_EQ(head[u"htitle"_s], u""_s);
    EXPECT_EQ(head[u"hwrote"_s], u""_s);
    // Head fields come out as the strings the book holds, so a page count is compared as text.
    EXPECT_EQ(head[u"hpages"_s], u"2"_s);
    EXPECT_EQ(head[u"hitems"_s], u"2"_s);
    EXPECT_EQ(head[u"hdate"_s], u""_s);
    const QJsonArray s = j[u"segments"_s].toArray();
    // Stops here on any other count, since the positions checked below would then point at other
    // segments.
    ASSERT_EQ(s.size(), 29);
    EXPECT_EQ(s[2], u"title=\"\""_s);
    EXPECT_EQ(s[3], u"wrote\"\""_s);
    EXPECT_EQ(s[8], u"index"_s);
    EXPECT_EQ(s[9], u"p align=\"c\""_s);
    EXPECT_EQ(s[11], u"First chapter"_s);
    EXPECT_EQ(s[12], u"/font"_s);
    EXPECT_EQ(s[22], u"img src=\"picture.bmp\" height=\"120\" width=\"160\""_s);
    EXPECT_EQ(s[28], u"/page 2"_s);
}

TEST(FlnSegments, JapaneseComesOutAsUtf8)
{
    const QJsonObject head =
        jsonOf({u"segments"_s, samplePath("sample.fln")})[u"head"_s].toObject();
    EXPECT_EQ(head[u"htitle"_s], QStringLiteral("庭の一年"));
    EXPECT_EQ(head[u"hwrote"_s], QStringLiteral("名もなき庭師"));
    EXPECT_EQ(head[u"hdate"_s], QStringLiteral("2026年4月1日"));
    EXPECT_EQ(head[u"hpages"_s], u"5"_s);
}

TEST(FlnPage, SelectsTheIndexAPageOrNothing)
{
    const QString book = fixturePath("example.fln");
    const QJsonObject index = jsonOf({u"page"_s, book});
    EXPECT_EQ(index[u"pageno"_s], 0);
    // One length per segment: 11 for the align tag, 30 for a font tag, 13 for "First chapter", 5
    // for "/font". The last 6 is "/index", which is counted here although its text is not part of
    // pagetext.
    EXPECT_EQ(index[u"pagelen"_s], numbers({11, 30, 13, 5, 30, 14, 5, 6}));
    EXPECT_EQ(index[u"pagetext"_s].toString(),
              u"p align=\"c\"font color=\"#000000\" size=\"16\"First chapter/font"
              u"font color=\"#000000\" size=\"16\"Second chapter/font"_s);

    const QJsonObject one = jsonOf({u"page"_s, book, u"--page"_s, u"1"_s});
    EXPECT_EQ(one[u"pageno"_s], 1);
    // 22 is the text, 46 the whole img tag and 7 the closing "/page 1".
    EXPECT_EQ(one[u"pagelen"_s], numbers({11, 30, 22, 5, 46, 7}));

    const QJsonObject two = jsonOf({u"page"_s, book, u"--page=2"_s});
    EXPECT_EQ(two[u"pagelen"_s], numbers({30, 23, 5, 7}));
    EXPECT_EQ(two[u"pagetext"_s],
              u"font color=\"#000000\" size=\"12\"Text of the second page/font"_s);

    // One number past the book's 2 pages and one below 0: both are echoed as pageno with empty
    // contents, and the exit code stays 0.
    for (const char* missing : {"3", "-1"}) {
        const QJsonObject none = jsonOf({u"page"_s, book, u"--page"_s, QLatin1String(missing)});
        EXPECT_EQ(none[u"pageno"_s], QByteArray(missing).toInt());
        EXPECT_EQ(none[u"pagetext"_s], u""_s);
        EXPECT_EQ(none[u"pagelen"_s], QJsonArray());
    }
}

TEST(FlnLayout, ExamplePagesAsTheRulesLayThemOut)
{
    const QString book = fixturePath("example.fln");
    // Index: two centred lines of size 16 (u = 32/3): x = ((401 - u*b) rounded) / 2.
    const QJsonObject index = jsonOf({u"layout"_s, book});
    // 10 on top, then 16 + 10 for each of the two lines: 62. The canvas is 4 larger each way, 401
    // + 4 by 62 + 4.
    EXPECT_EQ(index[u"vheight"_s], 62);
    EXPECT_EQ(index[u"scroll_max"_s], 0);
    EXPECT_EQ(index[u"canvas"_s], numbers({405, 66}));
    // 13 bytes take 138.67, leaving 262 and x = 131; 14 take 149.33, leaving 252 and x = 126. The
    // second line is 16 + 10 below the first.
    EXPECT_EQ(index[u"ops"_s],
              QJsonArray({textOp(131, 10, "First chapter"), textOp(126, 36, "Second chapter")}));

    // Page 1: a left line at u = 8, then the picture at x 10 below it, 16 + 10 further.
    const QJsonObject one = jsonOf({u"layout"_s, book, u"--page"_s, u"1"_s});
    // 10 + 16 + 10 for the text, then 120 + 10 for the picture.
    EXPECT_EQ(one[u"vheight"_s], 166);
    EXPECT_EQ(one[u"canvas"_s], numbers({405, 170}));
    // A picture that is not found still gets its operation, at the size its tag gives.
    const QJsonObject picture{{u"op"_s, u"image"_s}, {u"x"_s, 10},  {u"y"_s, 36},
                              {u"w"_s, 160},         {u"h"_s, 120}, {u"file"_s, u"picture.bmp"_s},
                              {u"found"_s, false}};
    EXPECT_EQ(one[u"ops"_s], QJsonArray({textOp(8, 10, "Text of the first page"), picture}));
}

TEST(FlnLayout, ViewOptionsReachTheEstimateAndTheCanvas)
{
    const QString book = fixturePath("example.fln");
    const QJsonObject small =
        jsonOf({u"layout"_s, book, u"--page"_s, u"1"_s, u"--view-inner"_s, u"395x100"_s});
    // 395 + 4 wide; the contents, at 166 + 4, are taller than the view's 100 and set the height.
    EXPECT_EQ(small[u"canvas"_s], numbers({399, 170}));
    EXPECT_EQ(small[u"scroll_max"_s], 6);  // (166 - 100) / 10

    // A view 20 units wide counts one byte a line in the estimate: 23 lines for 22
    // bytes; the drawing still uses the canvas width and prints one line.
    const QJsonObject narrow =
        jsonOf({u"layout"_s, book, u"--page"_s, u"1"_s, u"--view-width"_s, u"20"_s});
    EXPECT_EQ(narrow[u"vheight"_s], 10 + 16 * 23 + 10 + 120 + 10);
    EXPECT_EQ(narrow[u"ops"_s].toArray().size(), 2);
}

TEST(FlnLayout, SamplePicturesAreFound)
{
    const QJsonArray ops =
        jsonOf({u"layout"_s, samplePath("sample.fln"), u"--page"_s, u"4"_s})[u"ops"_s].toArray();
    // Counted so that a page without image operations fails at the end instead of passing
    // unchecked.
    int pictures = 0;
    for (const QJsonValue op : ops) {
        if (op[u"op"_s] != u"image"_s)
            continue;
        ++pictures;
        EXPECT_EQ(op[u"file"_s], u"snow.bmp"_s);
        EXPECT_EQ(op[u"found"_s], true);
        EXPECT_EQ(op[u"w"_s], 120);
        EXPECT_EQ(op[u"h"_s], 80);
        EXPECT_EQ(op[u"x"_s], 140);  // centred: (401 - 120) / 2
    }
    EXPECT_EQ(pictures, 1);
}
