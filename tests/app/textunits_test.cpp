// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// How texts are cut into the units assistive tools read by.
#include <gtest/gtest.h>

#include <vector>

#include "app/textunits.h"
#include "tests/support/print.h"

namespace redadar::test {
namespace {

using app::TextSpan;
using app::TextUnits;
using Kind = QAccessible::TextBoundaryType;

QString utf8(const char* text)
{
    return QString::fromUtf8(text);
}

// The units of a text from its start, each as its text.
QStringList unitsOf(const QString& text, Kind kind, app::LineFinder lines = {})
{
    const TextUnits units(text, std::move(lines));
    QStringList out;
    for (TextSpan u = units.at(0, kind); u.start >= 0 && u.start < u.end;
         u = units.after(u.start, kind))
        out << text.mid(u.start, u.end - u.start);
    return out;
}

TEST(TextUnits, CutTextsAsReadersExpect)
{
    struct Case {
        const char* text;
        Kind kind;
        std::vector<const char*> units;
    };
    const std::vector<Case> cases = {
        // Japanese has no spaces: each run of one script is a word.
        {"日本語のテキストです。", Kind::WordBoundary, {"日本語", "の", "テキスト", "です", "。"}},
        {"コーヒーを飲む", Kind::WordBoundary, {"コーヒー", "を", "飲", "む"}},
        {"らーめん、々", Kind::WordBoundary, {"らーめん", "、", "々"}},
        {"人々は１２３ＡＢＣ", Kind::WordBoundary, {"人々", "は", "１２３ＡＢＣ"}},
        // Latin words carry the white space after them; leading space stands alone.
        {"  Hello, world  again", Kind::WordBoundary, {"  ", "Hello", ", ", "world  ", "again"}},
        {"e\u0301te", Kind::WordBoundary, {"e\u0301te"}},
        // A surrogate pair is one character, and a kanji among kanji.
        {"\xF0\xA0\xAE\xB7野家", Kind::WordBoundary, {"\xF0\xA0\xAE\xB7野家"}},
        {"a\xF0\xA0\xAE\xB7" "b", Kind::CharBoundary, {"a", "\xF0\xA0\xAE\xB7", "b"}},
        {"今日は晴れ。明日は雨！ Then rain. Pi is 3.14 ok", Kind::SentenceBoundary,
         {"今日は晴れ。", "明日は雨！ ", "Then rain. ", "Pi is 3.14 ok"}},
        {"「はい。」と言った。\nNext", Kind::SentenceBoundary,
         {"「はい。」", "と言った。\n", "Next"}},
        {"no end\nsecond", Kind::SentenceBoundary, {"no end\n", "second"}},
        {"ab\ncd\n", Kind::ParagraphBoundary, {"ab\n", "cd\n"}},
        {"ab\n\ncd", Kind::LineBoundary, {"ab\n", "\n", "cd"}},
        {"目次", Kind::NoBoundary, {"目次"}},
        {"", Kind::WordBoundary, {}},
    };
    for (const Case& c : cases) {
        const QString text = utf8(c.text);
        SCOPED_TRACE(text.toStdString());
        QStringList expected;
        for (const char* u : c.units)
            expected << utf8(u);
        EXPECT_EQ(unitsOf(text, c.kind), expected);
    }
}

// Every kind cuts every text into consecutive units, so that before, at and after
// agree at every offset.
TEST(TextUnits, UnitsFollowOneAnotherAtEveryOffset)
{
    const std::vector<QString> texts = {
        utf8("ソフトウェア名：Redadar Doravi\nヴァージョン情報：version0.9\n発表：2000/6/24"),
        utf8("  lead. 「引用。」end!\n\n\xF0\xA0\xAE\xB7 x"),
        QStringLiteral("\n"),
        utf8("目次"),
    };
    const std::vector<Kind> kinds = {Kind::CharBoundary, Kind::WordBoundary,
                                     Kind::SentenceBoundary, Kind::LineBoundary,
                                     Kind::ParagraphBoundary};
    for (const QString& text : texts) {
        const TextUnits units(text);
        const int size = int(text.size());
        for (Kind kind : kinds) {
            for (int i = 0; i < size; ++i) {
                SCOPED_TRACE(testing::Message() << text.toStdString() << " kind " << int(kind)
                                                << " offset " << i);
                const TextSpan u = units.at(i, kind);
                ASSERT_TRUE(u.start <= i && i < u.end);
                EXPECT_EQ(units.at(u.start, kind), u);
                EXPECT_EQ(units.at(u.end - 1, kind), u);
                if (u.end < size) {
                    EXPECT_EQ(units.after(i, kind), units.at(u.end, kind));
                    EXPECT_EQ(units.before(u.end, kind), u);
                } else {
                    EXPECT_EQ(units.after(i, kind), TextSpan());
                }
                if (u.start == 0) {
                    EXPECT_EQ(units.before(i, kind), TextSpan());
                }
            }
        }
    }
}

TEST(TextUnits, EndsAndOutsideOffsets)
{
    const QString text = QStringLiteral("ab cd\n");
    const TextUnits units(text);
    // At the end: no character, the empty line after the last line feed, the last word.
    EXPECT_EQ(units.at(6, Kind::CharBoundary), (TextSpan{6, 6}));
    EXPECT_EQ(units.at(6, Kind::LineBoundary), (TextSpan{6, 6}));
    EXPECT_EQ(units.before(6, Kind::LineBoundary), (TextSpan{0, 6}));
    EXPECT_EQ(units.at(6, Kind::WordBoundary), (TextSpan{3, 6}));
    EXPECT_EQ(TextUnits(QStringLiteral("ab")).at(2, Kind::LineBoundary), (TextSpan{0, 2}));
    for (int outside : {-1, -5, 7, 100}) {
        SCOPED_TRACE(outside);
        int start = 0;
        int end = 0;
        EXPECT_TRUE(units.textAt(outside, Kind::WordBoundary, &start, &end).isEmpty());
        EXPECT_EQ(start, -1);
        EXPECT_EQ(end, -1);
    }
    EXPECT_EQ(TextUnits(QString()).at(0, Kind::WordBoundary), (TextSpan{0, 0}));
}

TEST(TextUnits, LinesComeFromTheFinderWhereItHasOne)
{
    // A box that wraps every three characters.
    const QString text = QStringLiteral("abcdefgh");
    const app::LineFinder everyThree = [](int offset) {
        return TextSpan{offset / 3 * 3, std::min(offset / 3 * 3 + 3, 8)};
    };
    EXPECT_EQ(unitsOf(text, Kind::LineBoundary, everyThree),
              (QStringList{QStringLiteral("abc"), QStringLiteral("def"), QStringLiteral("gh")}));
    // A finder that knows nothing leaves the paragraph.
    EXPECT_EQ(unitsOf(text, Kind::LineBoundary, [](int) { return TextSpan(); }),
              QStringList{text});
    // Paragraphs may come from a finder too, and bound the sentences.
    const QString lines = QStringLiteral("one. two\nthree.\nfour");
    const app::LineFinder firstTwo = [](int offset) {
        return offset < 16 ? TextSpan{0, 16} : TextSpan{16, 20};
    };
    const TextUnits units(lines, {}, firstTwo);
    EXPECT_EQ(units.at(10, Kind::ParagraphBoundary), (TextSpan{0, 16}));
    EXPECT_EQ(units.at(7, Kind::SentenceBoundary), (TextSpan{5, 16}));
    // Lines still end at line feeds.
    EXPECT_EQ(units.at(10, Kind::LineBoundary), (TextSpan{9, 16}));
}

}  // namespace
}  // namespace redadar::test
