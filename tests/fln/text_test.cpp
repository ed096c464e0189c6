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
    const QJsonArray ops = runFln({u"layout"_s, book, u"--page"_s, QString::number(page)})
                               .json()
                               .value(u"ops"_s)
                               .toArray();
    for (const QJsonValue op : ops)
        if (op[u"op"_s].toString() == u"text")
            lines += op[u"text"_s].toString() + u'\n';
    return lines;
}

TEST(FlnText, TheWholeBookIsEveryPagesPrintedLinesInOrder)
{
    const QString book = samplePath("sample.fln");
    const FlnRun run = runFln({u"text"_s, book});
    ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
    const QStringList pages = pagesOf(run.out);
    ASSERT_EQ(pages.size(), 6);  // the index and five pages
    for (int n = 0; n < 6; ++n) {
        EXPECT_EQ(pages[n], layoutLines(book, n)) << "page " << n;
        const FlnRun one = runFln({u"text"_s, book, u"--page"_s, QString::number(n)});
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
        QString::fromUtf8(runFln({u"text"_s, styles, u"--page"_s, u"1"_s}).out).split(u'\n');
    // Size 00 prints one empty line; the tag last on the page prints one more.
    EXPECT_EQ(lines,
              QStringList({u"unset"_s, u"red"_s, u"blue"_s, u"black"_s, u"no colour"_s,
                           u"a & b \"q\" 'r'"_s, u"  two  spaces　全角"_s, u""_s, u"/font"_s, u""_s,
                           u""_s}));

    const QStringList empty =
        pagesOf(runFln({u"text"_s, exportbooks::emptyPagesBook(QDir(dir.path()))}).out);
    EXPECT_EQ(empty,
              QStringList({u""_s, u"one\n"_s, u""_s, u"four\n"_s}));  // page 3 has no markers

    const FlnRun bytes =
        runFln({u"text"_s, exportbooks::bytesBook(QDir(dir.path())), u"--page"_s, u"1"_s});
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
    const FlnRun none = runFln({u"text"_s, styles, u"--page"_s, u"7"_s});
    EXPECT_EQ(none.exitCode, 0);
    EXPECT_TRUE(none.out.isEmpty());
}

TEST(FlnText, ARefusedBookAndBadCallsPrintNothing)
{
    const FlnRun refused = runFln({u"text"_s, fixturePath("fln/refused.fln")});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_TRUE(refused.out.isEmpty());
    EXPECT_TRUE(refused.err.contains("refused.fln"));
    for (const QStringList& call :
         {QStringList{u"text"_s}, QStringList{u"text"_s, u"a.fln"_s, u"b.fln"_s},
          QStringList{u"text"_s, u"a.fln"_s, u"--page"_s, u"x"_s},
          QStringList{u"text"_s, u"a.fln"_s, u"-o"_s, u"x"_s}}) {
        const FlnRun run = runFln(call);
        EXPECT_EQ(run.exitCode, 2) << call.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty());
    }
}

}  // namespace
