// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// What script authors lean on: fln info, "-" for standard input, several books at once
// and a warning for a page the book does not have.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QTemporaryDir>

#include "runfln.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;

namespace {

// A head with a tab in its title, the index, pages 1, 2 and 5 whole, page 3 and 7
// opened only: 22 segments, counted by hand.
const QByteArray kBook = "<Redadar Document 1.0>\r\n<head>\r\n<title=\"a\tb\">\r\n<wrote\"x\">\r\n"
                         "<HMpages=\"5\">\r\n<HMindex=\"1\">\r\n<DATE=\"d\">\r\n</head>\r\n"
                         "<index>\r\nhi\r\n</index>\r\n<page 1>\r\none<p align=\"c\">\r\n"
                         "</page 1>\r\n<page 2>\r\n</page 2>\r\n<page 3>\r\n<page 5>x\r\n"
                         "</page 5>\r\n<page 7>\r\n";

QString writeBook(const QTemporaryDir& dir, const QString& name, const QByteArray& bytes)
{
    QString path = dir.filePath(name);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    EXPECT_EQ(file.write(bytes), bytes.size());
    return path;
}

ProcessRun shell(const QString& line, const QString& folder = QDir::currentPath())
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"FLN"_s, QStringLiteral(FLN_PATH));
    return runProcess(u"bash"_s, {u"-c"_s, u"cd '"_s + folder + u"' && "_s + line}, environment);
}

}  // namespace

TEST(FlnInfo, TheHeadPagesSegmentsAndSizeAsKeyValueLinesAndAsJson)
{
    QTemporaryDir dir;
    const QString book = writeBook(dir, u"book.fln"_s, kBook);
    const QByteArray bytes = QByteArray::number(kBook.size());

    const FlnRun text = runFln({u"info"_s, book});
    EXPECT_EQ(text.exitCode, 0) << text.err.toStdString();
    EXPECT_EQ(text.err, "");
    // The tab would part the value; it is shown as U+FFFD, as fln text shows it.
    EXPECT_EQ(text.out.toStdString(), "Title: a\xEF\xBF\xBD"
                                      "b\nAuthor: x\nPages declared: 5\nPages found: 3\n"
                                      "Index items: 1\nDate: d\nSegments: 22\nBytes: "
                                          + bytes.toStdString() + "\n");

    const FlnRun json = runFln({u"info"_s, u"--json"_s, book});
    EXPECT_EQ(json.exitCode, 0);
    const QJsonObject o = json.json();
    EXPECT_EQ(o.value(u"title"_s).toString(), u"a\tb"_s);
    EXPECT_EQ(o.value(u"author"_s).toString(), u"x"_s);
    EXPECT_EQ(o.value(u"pages_declared"_s).toString(), u"5"_s);
    EXPECT_EQ(o.value(u"pages_found"_s).toInt(), 3);
    EXPECT_EQ(o.value(u"index_items"_s).toString(), u"1"_s);
    EXPECT_EQ(o.value(u"date"_s).toString(), u"d"_s);
    EXPECT_EQ(o.value(u"segments"_s).toInt(), 22);
    EXPECT_EQ(o.value(u"bytes"_s).toInteger(), kBook.size());
    EXPECT_EQ(o.size(), 8);
}

// One result per book, in order; the exit code is 1 when any book was refused (or, for
// check, had a problem), and a refused book says why on standard error.
TEST(FlnInfo, CheckAndInfoTakeSeveralBooks)
{
    QTemporaryDir dir;
    const QString book = writeBook(dir, u"book.fln"_s, kBook);
    const QString missing = dir.filePath(u"missing.fln"_s);
    const QString sample = samplePath("sample.fln");
    const QString broken = fixturePath("fln/broken.fln");

    const FlnRun one = runFln({u"info"_s, book});
    const FlnRun two = runFln({u"info"_s, book, sample});
    EXPECT_EQ(two.exitCode, 0) << two.err.toStdString();
    const QByteArray sampleAlone = runFln({u"info"_s, sample}).out;
    EXPECT_EQ(two.out, "File: " + book.toUtf8() + "\n" + one.out + "\nFile: " + sample.toUtf8()
                           + "\n" + sampleAlone);

    const FlnRun refused = runFln({u"info"_s, book, missing, sample});
    EXPECT_EQ(refused.exitCode, 1);
    EXPECT_EQ(refused.out, two.out);
    EXPECT_TRUE(refused.err.contains((u"fln: "_s + missing).toUtf8())) << refused.err.toStdString();

    const FlnRun json = runFln({u"info"_s, u"--json"_s, book, missing});
    EXPECT_EQ(json.exitCode, 1);
    const QJsonArray infos = QJsonDocument::fromJson(json.out).array();
    ASSERT_EQ(infos.size(), 2);
    EXPECT_EQ(infos[0].toObject().value(u"file"_s).toString(), book);
    EXPECT_EQ(infos[0].toObject().value(u"segments"_s).toInt(), 22);
    EXPECT_EQ(infos[1].toObject().value(u"file"_s).toString(), missing);
    EXPECT_FALSE(infos[1].toObject().value(u"refused"_s).toString().isEmpty());

    struct Case {
        QStringList books;
        int exitCode;
    };
    const Case cases[] = {
        {{sample, sample}, 0},
        {{sample, broken}, 1},
        {{sample, missing}, 1},
    };
    for (const Case& c : cases) {
        const FlnRun check = runFln(QStringList{u"check"_s} + c.books);
        EXPECT_EQ(check.exitCode, c.exitCode) << c.books.join(u' ').toStdString();
        const QJsonArray results = QJsonDocument::fromJson(check.out).array();
        ASSERT_EQ(results.size(), c.books.size()) << check.out.toStdString();
        for (qsizetype i = 0; i < c.books.size(); ++i) {
            const QJsonObject r = results[i].toObject();
            EXPECT_EQ(r.value(u"file"_s).toString(), c.books[i]);
            const FlnRun alone = runFln({u"check"_s, c.books[i]});
            if (alone.out.isEmpty()) {
                EXPECT_TRUE(r.contains(u"refused"_s));
            } else {
                EXPECT_EQ(r.value(u"problems"_s), alone.json().value(u"problems"_s));
            }
        }
    }
    // A single book keeps the single result it always had.
    EXPECT_EQ(runFln({u"check"_s, broken}).json().keys(), QStringList{u"problems"_s});
}

// "-" reads the book from standard input, a pipe or a redirected file alike, and finds
// its pictures in the working folder.
TEST(FlnInfo, ADashReadsTheBookFromStandardInput)
{
    const QString folder = QFileInfo(samplePath("sample.fln")).absolutePath();
    for (const char* command : {"segments", "info", "check", "layout --page 1", "text"}) {
        const ProcessRun named =
            shell(u"\"$FLN\" %1 sample.fln"_s.arg(QLatin1String(command)), folder);
        ASSERT_EQ(named.exitCode, 0) << command << named.err.toStdString();
        for (const char* feed : {"cat sample.fln | \"$FLN\" %1 -", "\"$FLN\" %1 - < sample.fln"}) {
            const QString line = QString::fromLatin1(feed).arg(QLatin1String(command));
            const ProcessRun run = shell(line, folder);
            EXPECT_EQ(run.exitCode, 0) << line.toStdString() << run.err.toStdString();
            EXPECT_EQ(run.out, named.out) << line.toStdString();
            EXPECT_EQ(run.err, "") << line.toStdString();
        }
    }
    // The layout found the sample's pictures through the working folder.
    EXPECT_TRUE(shell(u"cat sample.fln | \"$FLN\" layout - --page 1"_s, folder)
                    .out.contains("\"found\": true"));

    QTemporaryDir dir;
    const QString book = writeBook(dir, u"book.fln"_s, kBook);
    // Nothing, or not a book, is refused as a file would be.
    const ProcessRun empty = shell(u"\"$FLN\" info - < /dev/null"_s);
    EXPECT_EQ(empty.exitCode, 1);
    EXPECT_TRUE(empty.err.startsWith("fln: -: ")) << empty.err.toStdString();
    // A redirected book is the book itself: no output may replace it.
    const ProcessRun over = shell(u"\"$FLN\" resave - book.fln < book.fln"_s, dir.path());
    EXPECT_EQ(over.exitCode, 1);
    EXPECT_TRUE(over.err.contains("is the book itself")) << over.err.toStdString();
    EXPECT_EQ(readBytes(book), kBook);
    // Standard input can be read only once.
    EXPECT_EQ(shell(u"\"$FLN\" check - - < book.fln"_s, dir.path()).exitCode, 2);
}

// A page the book lacks shows empty, as in the window; a warning names the pages it has,
// and the output and the exit code stay as they are.
TEST(FlnInfo, APageTheBookLacksIsWarnedOfWithThePagesItHas)
{
    QTemporaryDir dir;
    const QString book = writeBook(dir, u"book.fln"_s, kBook);
    const QByteArray noIndex = QByteArray(kBook).replace("<index>", "<nothing>");
    const QString other = writeBook(dir, u"other.fln"_s, noIndex);
    const QByteArray onlyTwo = QByteArray(kBook.left(kBook.indexOf("<index>")))
        + "<page 2>\r\n</page 2>\r\n";
    const QString single = writeBook(dir, u"single.fln"_s, onlyTwo);
    const QString png = dir.filePath(u"out.png"_s);

    struct Case {
        QString book;
        const char* page;
        const char* warning;  // empty for a page the book has
    };
    const Case cases[] = {
        {book, "2", ""},
        {book, "0", ""},
        {book, "3", "the book has no page 3; it has the index and pages 1-2, 5"},
        {book, "7", "the book has no page 7; it has the index and pages 1-2, 5"},
        {book, "-1", "the book has no page -1; it has the index and pages 1-2, 5"},
        {other, "0", "the book has no index; it has pages 1-2, 5"},
        {single, "1", "the book has no page 1; it has page 2"},
    };
    for (const Case& c : cases) {
        for (const QStringList& call :
             {QStringList{u"page"_s}, QStringList{u"layout"_s}, QStringList{u"text"_s},
              QStringList{u"render"_s, u"-o"_s, png}}) {
            const QStringList args =
                QStringList{call[0], c.book, u"--page"_s, QLatin1String(c.page)} + call.mid(1);
            SCOPED_TRACE(args.join(u' ').toStdString());
            const FlnRun run = runFln(args);
            EXPECT_EQ(run.exitCode, 0);
            const QByteArray expected =
                *c.warning ? "fln: " + c.book.toUtf8() + ": warning: " + c.warning + "\n" : "";
            EXPECT_EQ(run.err.toStdString(), expected.toStdString());
        }
        // The page shows empty, exactly as page selection leaves it.
        if (*c.warning != '\0') {
            const QJsonObject page =
                runFln({u"page"_s, c.book, u"--page"_s, QLatin1String(c.page)}).json();
            EXPECT_EQ(page.value(u"pagetext"_s).toString(), u""_s);
            EXPECT_TRUE(page.value(u"pagelen"_s).toArray().isEmpty());
        }
    }
    // No --page, no warning, even where the book has no index.
    EXPECT_EQ(runFln({u"page"_s, other}).err, "");
}
