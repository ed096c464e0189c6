// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QJsonArray>

#include <algorithm>
#include <string>
#include <vector>

#include "runfln.h"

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
