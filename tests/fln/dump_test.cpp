// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QJsonArray>

#include "runfln.h"

using namespace redadar::test;

namespace {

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

QJsonObject textOp(double x, double y, const char* text)
{
    return QJsonObject{{"op", "text"}, {"x", x}, {"y", y}, {"text", text}};
}

}  // namespace

TEST(FlnSegments, ExampleBookHasItsHeadAndTwentyNineSegments)
{
    const QJsonObject j = jsonOf({"segments", fixturePath("example.fln")});
    const QJsonObject head = j["head"].toObject();
    EXPECT_EQ(head["hversion"], "Redadar Document 1.0");
    EXPECT_EQ(head["htitle"], "");
    EXPECT_EQ(head["hwrote"], "");
    EXPECT_EQ(head["hpages"], "2");
    EXPECT_EQ(head["hitems"], "2");
    EXPECT_EQ(head["hdate"], "");
    const QJsonArray s = j["segments"].toArray();
    ASSERT_EQ(s.size(), 29);
    EXPECT_EQ(s[2], "title=\"\"");
    EXPECT_EQ(s[3], "wrote\"\"");
    EXPECT_EQ(s[8], "index");
    EXPECT_EQ(s[9], "p align=\"c\"");
    EXPECT_EQ(s[11], "First chapter");
    EXPECT_EQ(s[12], "/font");
    EXPECT_EQ(s[22], "img src=\"picture.bmp\" height=\"120\" width=\"160\"");
    EXPECT_EQ(s[28], "/page 2");
}

TEST(FlnSegments, JapaneseComesOutAsUtf8)
{
    const QJsonObject head = jsonOf({"segments", samplePath("sample.fln")})["head"].toObject();
    EXPECT_EQ(head["htitle"], QStringLiteral("庭の一年"));
    EXPECT_EQ(head["hwrote"], QStringLiteral("名もなき庭師"));
    EXPECT_EQ(head["hdate"], QStringLiteral("2026年4月1日"));
    EXPECT_EQ(head["hpages"], "5");
}

TEST(FlnPage, SelectsTheIndexAPageOrNothing)
{
    const QString book = fixturePath("example.fln");
    const QJsonObject index = jsonOf({"page", book});
    EXPECT_EQ(index["pageno"], 0);
    EXPECT_EQ(index["pagelen"], numbers({11, 30, 13, 5, 30, 14, 5, 6}));
    EXPECT_EQ(index["pagetext"].toString(),
              "p align=\"c\"font color=\"#000000\" size=\"16\"First chapter/font"
              "font color=\"#000000\" size=\"16\"Second chapter/font");

    const QJsonObject one = jsonOf({"page", book, "--page", "1"});
    EXPECT_EQ(one["pageno"], 1);
    EXPECT_EQ(one["pagelen"], numbers({11, 30, 22, 5, 46, 7}));

    const QJsonObject two = jsonOf({"page", book, "--page=2"});
    EXPECT_EQ(two["pagelen"], numbers({30, 23, 5, 7}));
    EXPECT_EQ(two["pagetext"], "font color=\"#000000\" size=\"12\"Text of the second page/font");

    for (const char* missing : {"3", "-1"}) {
        const QJsonObject none = jsonOf({"page", book, "--page", missing});
        EXPECT_EQ(none["pageno"], QString(missing).toInt());
        EXPECT_EQ(none["pagetext"], "");
        EXPECT_EQ(none["pagelen"], QJsonArray());
    }
}

TEST(FlnLayout, ExamplePagesAsTheRulesLayThemOut)
{
    const QString book = fixturePath("example.fln");
    // Index: two centred lines of size 16 (u = 32/3): x = ((401 - u*b) rounded) / 2.
    const QJsonObject index = jsonOf({"layout", book});
    EXPECT_EQ(index["vheight"], 62);
    EXPECT_EQ(index["scroll_max"], 0);
    EXPECT_EQ(index["canvas"], numbers({405, 66}));
    EXPECT_EQ(index["ops"],
              QJsonArray({textOp(131, 10, "First chapter"), textOp(126, 36, "Second chapter")}));

    // Page 1: a left line at u = 8, then the picture at x 10 below it, 16 + 10 further.
    const QJsonObject one = jsonOf({"layout", book, "--page", "1"});
    EXPECT_EQ(one["vheight"], 166);
    EXPECT_EQ(one["canvas"], numbers({405, 170}));
    const QJsonObject picture{{"op", "image"}, {"x", 10},  {"y", 36},
                              {"w", 160},      {"h", 120}, {"file", "picture.bmp"},
                              {"found", false}};
    EXPECT_EQ(one["ops"], QJsonArray({textOp(8, 10, "Text of the first page"), picture}));
}

TEST(FlnLayout, ViewOptionsReachTheEstimateAndTheCanvas)
{
    const QString book = fixturePath("example.fln");
    const QJsonObject small = jsonOf({"layout", book, "--page", "1", "--view-inner", "395x100"});
    EXPECT_EQ(small["canvas"], numbers({399, 170}));
    EXPECT_EQ(small["scroll_max"], 6);  // (166 - 100) / 10

    // A view 20 units wide counts one byte a line in the estimate: 23 lines for 22
    // bytes; the drawing still uses the canvas width and prints one line.
    const QJsonObject narrow = jsonOf({"layout", book, "--page", "1", "--view-width", "20"});
    EXPECT_EQ(narrow["vheight"], 10 + 16 * 23 + 10 + 120 + 10);
    EXPECT_EQ(narrow["ops"].toArray().size(), 2);
}

TEST(FlnLayout, SamplePicturesAreFound)
{
    const QJsonArray ops =
        jsonOf({"layout", samplePath("sample.fln"), "--page", "4"})["ops"].toArray();
    int pictures = 0;
    for (const QJsonValue op : ops) {
        if (op["op"] != "image")
            continue;
        ++pictures;
        EXPECT_EQ(op["file"], "snow.bmp");
        EXPECT_EQ(op["found"], true);
        EXPECT_EQ(op["w"], 120);
        EXPECT_EQ(op["h"], 80);
        EXPECT_EQ(op["x"], 140);  // centred: (401 - 120) / 2
    }
    EXPECT_EQ(pictures, 1);
}
