// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// fln text: the lines the page prints, pages parted by form feeds.
#include <gtest/gtest.h>

#include <QJsonArray>
#include <QStringConverter>
#include <QTemporaryDir>

#include "exportbooks.h"
#include "runfln.h"

using namespace redadar::test;

namespace {

using namespace Qt::Literals::StringLiterals;

QStringList pagesOf(const QByteArray& out)
{
    return QString::fromUtf8(out).split(u'\f');
}

// The text operations of fln layout, each followed by a line end.
QString layoutLines(const QString& book, int page)
{
    QString lines;
    const QJsonArray ops =
        runFln({"layout", book, "--page", QString::number(page)}).json().value("ops").toArray();
    for (const QJsonValue op : ops)
        if (op["op"].toString() == u"text")
            lines += op["text"].toString() + u'\n';
    return lines;
}

TEST(FlnText, TheWholeBookIsEveryPagesPrintedLinesInOrder)
{
    const QString book = samplePath("sample.fln");
    const FlnRun run = runFln({"text", book});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList pages = pagesOf(run.out);
    ASSERT_EQ(pages.size(), 6);  // the index and five pages
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(pages[n], layoutLines(book, n)) << "page " << n;
        const FlnRun one = runFln({"text", book, "--page", QString::number(n)});
        EXPECT_EQ(QString::fromUtf8(one.out), pages[n]) << "page " << n;
    }
    // At size 12 on the 405-pixel canvas a line holds 49 bytes: 23 full-width characters.
    EXPECT_EQ(pages[2],
              u"二　夏の庭\n朝顔の季節\n"
              "夜明けとともに朝顔が青く開き、昼前にはもうしぼ\n"
              "んでしまう。毎朝、花の数を数えるのが楽しみにな\n"
              "った。\n"
              "夕方、如雨露で水をやると、乾いた土が小さな音を\n"
              "立てて水を吸いこむ。遠くで蝉がまだ鳴いている。\n"
              "七月二十日　夕立のあと\n"_s);
}

TEST(FlnText, EmptyLinesAndEmptyPagesStayAndBadBytesBecomeReplacements)
{
    QTemporaryDir dir;
    const QString styles = exportbooks::stylesBook(QDir(dir.path()));
    const QStringList lines =
        QString::fromUtf8(runFln({"text", styles, "--page", "1"}).out).split(u'\n');
    // Size 00 prints one empty line; the tag last on the page prints one more.
    EXPECT_EQ(lines,
              QStringList({"unset", "red", "blue", "black", "no colour", "a & b \"q\" 'r'",
                           u"  two  spaces　全角"_s, "", "/font", "", ""}));

    const QStringList empty =
        pagesOf(runFln({"text", exportbooks::emptyPagesBook(QDir(dir.path()))}).out);
    EXPECT_EQ(empty, QStringList({"", "one\n", "", "four\n"}));  // page 3 has no markers

    const FlnRun bytes = runFln({"text", exportbooks::bytesBook(QDir(dir.path())), "--page", "1"});
    ASSERT_EQ(bytes.exitCode, 0);
    auto decoder = QStringDecoder(QStringDecoder::Utf8);
    const QString decoded = decoder.decode(bytes.out);
    EXPECT_FALSE(decoder.hasError());
    // Control characters reach no terminal raw: they become U+FFFD, as in the export.
    EXPECT_EQ(decoded, u"a\uFFFDb\uFFFD\uFFFD\uFFFDc\uFFFDd\uE000e\u007Ff\nok\n"_s);
    EXPECT_TRUE(bytes.err.contains("bytes that are not Shift-JIS, shown as U+FFFD: 2"))
        << bytes.err.toStdString();
    EXPECT_TRUE(bytes.err.contains("control characters, shown as U+FFFD: 3"))
        << bytes.err.toStdString();

    // A page the book does not have prints nothing.
    const FlnRun none = runFln({"text", styles, "--page", "7"});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_TRUE(none.out.isEmpty());
}

TEST(FlnText, ARefusedBookAndBadCallsPrintNothing)
{
    const FlnRun refused = runFln({"text", fixturePath("fln/refused.fln")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.contains("refused.fln"));
    for (const QStringList& call :
         {QStringList{"text"}, QStringList{"text", "a.fln", "b.fln"},
          QStringList{"text", "a.fln", "--page", "x"}, QStringList{"text", "a.fln", "-o", "x"}}) {
        const FlnRun run = runFln(call);
        EXPECT_EQ(run.exitCode, 2) << call.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

}  // namespace
