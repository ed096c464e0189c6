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

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;

namespace {

// Each problem as "where: what", sorted, so that a list compares at a glance.
std::vector<std::string> problemsOf(const FlnRun& run)
{
    std::vector<std::string> lines;
    for (const QJsonValue p : run.json()[u"problems"_s].toArray()) {
        const QJsonValue where = p[u"where"_s];
        const QString place = where.isString() ? where.toString() : QString::number(where.toInt());
        lines.push_back((place + u": "_s + p[u"what"_s].toString()).toStdString());
    }
    std::sort(lines.begin(), lines.end());
    return lines;
}

}  // namespace

TEST(FlnCheck, TheSampleBookHasNoProblem)
{
    const FlnRun run = runFln({u"check"_s, samplePath("sample.fln")});
    EXPECT_EQ(run.exitCode, 0);
    ASSERT_TRUE(run.json()[u"problems"_s].isArray()) << run.out.toStdString();
    EXPECT_EQ(problemsOf(run), std::vector<std::string>{});
}

TEST(FlnCheck, ABrokenBookGetsEveryProblemAtItsPlace)
{
    // fixtures/fln/broken.fln holds one segment a line, so a segment's number is its
    // line's: the places below were counted by hand.
    const FlnRun run = runFln({u"check"_s, fixturePath("fln/broken.fln")});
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
    const FlnRun run = runFln({u"check"_s, fixturePath("fln/notanumber.fln")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(problemsOf(run), std::vector<std::string>{"5: hpages is not a number"});
}

TEST(FlnCheck, APictureLinkedFromOutsideTheFolderLeavesIt)
{
    QTemporaryDir root;
    QDir(root.path()).mkdir(u"book"_s);
    QFile picture(root.filePath(u"outside.bmp"_s));
    ASSERT_TRUE(picture.open(QIODevice::WriteOnly));
    picture.write("BM");
    picture.close();
    ASSERT_TRUE(QFile::link(root.filePath(u"outside.bmp"_s), root.filePath(u"book/outlink.bmp"_s)));
    ASSERT_TRUE(QFile::link(root.path(), root.filePath(u"book/up"_s)));
    const QString book = root.filePath(u"book/book.fln"_s);
    QFile file(book);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(
        "<v>\r\n<head>\r\n<title=\"\">\r\n<wrote\"\">\r\n<HMpages=\"0\">\r\n<HMindex=\"\">\r\n"
        "<DATE=\"\">\r\n</head>\r\n<index>\r\n"
        "<img src=\"outlink.bmp\" height=\"2\" width=\"2\">\r\n"
        "<img src=\"up\\outside.bmp\" height=\"2\" width=\"2\">\r\n</index>\r\n");
    file.close();

    const FlnRun run = runFln({u"check"_s, book});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(problemsOf(run),
              (std::vector<std::string>{
                  "10: picture name leaves the book's folder: outlink.bmp",
                  "11: picture name leaves the book's folder: up\\outside.bmp",
              }));
}

TEST(FlnCheck, TextLongerThanItsLinesHoldIsReportedAtTheText)
{
    // Size 12: u = 8 and the canvas is 405 pixels wide outside, so a line holds K = 49
    // bytes and there are bytes / 49 + 1 lines. A line stops once the two characters
    // after it would reach K: 47 one-byte or 23 two-byte characters, unless the text
    // ends first, when the line takes what is left of it, up to 48 bytes.
    const QByteArray wide = QByteArray("\x82\xa0");  // a full-width character in Shift-JIS
    struct Case {
        const char* what;
        QByteArray text;
        bool lost;
    };
    const std::vector<Case> cases = {
        {"48 one-byte characters make one line", QByteArray(48, 'x'), false},
        {"95 make two lines, of 47 and 48", QByteArray(95, 'x'), false},
        {"96 make two lines of 47; 2 are left", QByteArray(96, 'x'), true},
        {"100 make three lines of 47, 47 and 6", QByteArray(100, 'x'), false},
        {"1000 make 21 lines of 47; 13 are left", QByteArray(1000, 'x'), true},
        {"47 two-byte characters make lines of 23 and 24", wide.repeated(47), false},
        {"48 make two lines of 23; 2 are left", wide.repeated(48), true},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const QByteArray font = "<font" + QByteArray(23, '-') + "12>\r\n";
        const QByteArray book =
            "<Redadar Document 1.0>\r\n<head>\r\n<title=\"\">\r\n<wrote\"\">\r\n"
            "<HMpages=\"0\">\r\n<HMindex=\"1\">\r\n<DATE=\"\">\r\n</head>\r\n"
            "<index>\r\n"
            + font + c.text + "\r\n</font>\r\n</index>\r\n";
        const QString path = dir.filePath(u"long.fln"_s);
        QFile file(path);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(book);
        file.close();

        const FlnRun run = runFln({u"check"_s, path});
        const std::vector<std::string> expected = c.lost
            ? std::vector<
                std::string>{"11: text is longer than its lines hold; the end is not drawn"}
            : std::vector<std::string>{};
        EXPECT_EQ(problemsOf(run), expected);
        EXPECT_EQ(run.exitCode, c.lost ? 1 : 0);
    }
}
