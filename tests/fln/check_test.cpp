// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QJsonArray>
#include <QTemporaryDir>

#include <algorithm>
#include <string>
#include <vector>

#include "runfln.h"

using namespace redadar::test;

namespace {

// Each problem as "where: what", sorted, so that a list compares at a glance.
std::vector<std::string> problemsOf(const FlnRun& run)
{
    std::vector<std::string> lines;
    for (const QJsonValue& p : run.json()["problems"].toArray()) {
        const QJsonValue where = p["where"];
        const QString place = where.isString() ? where.toString()
                                               : QString::number(where.toInt());
        lines.push_back((place + ": " + p["what"].toString()).toStdString());
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

TEST(FlnCheck, TheSampleBookHasNoProblem)
{
    const FlnRun run = runFln({"check", samplePath("sample.fln")});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.json()["problems"].isArray()) << run.out.toStdString();
    EXPECT_EQ(problemsOf(run), std::vector<std::string>{});
}

TEST(FlnCheck, ABrokenBookGetsEveryProblemAtItsPlace)
{
    // fixtures/fln/broken.fln holds one segment a line, so a segment's number is its
    // line's: the places below were counted by hand.
    const FlnRun run = runFln({"check", fixturePath("fln/broken.fln")});
    EXPECT_EQ(run.exitCode, 1);
    std::vector<std::string> expected = {
        "10: alignment tag has no l, c or r at character 10",
        "11: font size gives a unit width of 0; one empty line is drawn",
        "14: picture not found: missing.bmp",
        "15: picture name leaves the book's folder: ../outside.bmp",
        "17: segment holds bytes that are not Shift-JIS",
        "19: text run outside a font element is never drawn",
        // A bare line beginning with "font" is drawn as a font tag, the next tag its text.
        "21: text run would be drawn as a tag",
        "21: font tag is shorter than 29 characters; its size is read from what follows",
        "21: font size gives a unit width of 0; one empty line is drawn",
        "21: font element is not closed by \"/font\"",
        "22: font tag is shorter than 29 characters; its size is read from what follows",
        "22: font size gives a unit width of 0; one empty line is drawn",
        "25: font element is not closed by \"/font\"",
        "index: \"index\" is missing",
        "index: \"/index\" is missing",
        "page 3: \"page 3\" is missing",
        "page 3: \"/page 3\" is missing",
    };
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(problemsOf(run), expected);
}

TEST(FlnCheck, PageCountThatIsNoNumber)
{
    const FlnRun run = runFln({"check", fixturePath("fln/notanumber.fln")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(problemsOf(run), std::vector<std::string>{"5: hpages is not a number"});
}

TEST(FlnCheck, APictureLinkedFromOutsideTheFolderLeavesIt)
{
    QTemporaryDir root;
    QDir(root.path()).mkdir("book");
    QFile picture(root.filePath("outside.bmp"));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("BM");
    picture.close();
    ASSERT_TRUE(QFile::link(root.filePath("outside.bmp"), root.filePath("book/outlink.bmp")));
    ASSERT_TRUE(QFile::link(root.path(), root.filePath("book/up")));
    const QString book = root.filePath("book/book.fln");
    QFile file(book);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write("<v>\r\n<head>\r\n<title=\"\">\r\n<wrote\"\">\r\n<HMpages=\"0\">\r\n<HMindex=\"\">\r\n"
               "<DATE=\"\">\r\n</head>\r\n<index>\r\n"
               "<img src=\"outlink.bmp\" height=\"2\" width=\"2\">\r\n"
               "<img src=\"up\\outside.bmp\" height=\"2\" width=\"2\">\r\n</index>\r\n");
    file.close();

    const FlnRun run = runFln({"check", book});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(problemsOf(run), (std::vector<std::string>{
                                   "10: picture name leaves the book's folder: outlink.bmp",
                                   "11: picture name leaves the book's folder: up\\outside.bmp",
                               }));
}
