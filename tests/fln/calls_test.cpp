// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <cerrno>
#include <cstring>

#include "runfln.h"
#include "tests/support/fulldisk.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;

// Runs the fln command with various arguments and judges it by exit code, output, error text and
// the files left behind. Exit 0 means success, 1 a book or destination that failed, and 2 a call
// with wrong arguments; both failures must explain themselves in the error text.
TEST(FlnResave, WritesTheWritersLayoutBackByteForByte)
{
    QTemporaryDir dir;
    for (const QString& book : {fixturePath("example.fln"), samplePath("sample.fln")}) {
        // Both books go to the same path, so the second resave also replaces an existing file.
        const QString out = dir.filePath(u"again.fln"_s);
        const FlnRun run = runFln({u"resave"_s, book, out});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QByteArray original = readBytes(book);
        // Two empty results would compare equal, so an empty original must stop the test here.
        ASSERT_FALSE(original.isEmpty());
        EXPECT_EQ(readBytes(out), original) << book.toStdString();
    }
}

TEST(FlnResave, AnUnwritablePlaceFailsWithItsReason)
{
    QTemporaryDir dir;
    const FlnRun run =
        runFln({u"resave"_s, fixturePath("example.fln"), dir.filePath(u"no/such/folder.fln"_s)});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.isEmpty());
}

TEST(FlnResave, ADiskWithNoSpaceLeftExitsOneAndKeepsTheBook)
{
    redadar::test::SmallTmpfs disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    // The book and an earlier copy of it that the resave is to replace.
    const QString book = disk.filePath(u"book.fln"_s);
    const QString copy = disk.filePath(u"copy.fln"_s);
    const QByteArray original = readBytes(samplePath("sample.fln"));
    ASSERT_LT(original.size(), 16 * 1024);
    for (const QString& path : {book, copy}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(original), original.size());
    }
    // Filling comes last: both files must already be whole on the disk, or there would be nothing
    // to compare afterwards.
    ASSERT_TRUE(disk.fill());

    const FlnRun run = runFln({u"resave"_s, book, copy});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(std::strerror(ENOSPC))) << run.err.toStdString();
    EXPECT_EQ(readBytes(book), original);
    // The destination held a whole copy before the call; a resave that truncated it before finding
    // the disk full would lose that copy.
    EXPECT_EQ(readBytes(copy), original);
}

TEST(FlnCalls, ARefusedBookExitsOneWithItsReason)
{
    QTemporaryDir dir;
    const QString notThere = dir.filePath(u"missing.fln"_s);
    // Refused content, a path that does not exist and a folder in place of a file must fail alike
    // under each command.
    for (const QString& book : {fixturePath("fln/refused.fln"), notThere, dir.path()}) {
        for (const char* command : {"segments", "page", "layout", "check"}) {
            const FlnRun run = runFln({QLatin1String(command), book});
            EXPECT_EQ(run.exitCode, 1) << command << " " << book.toStdString();
            EXPECT_TRUE(run.out.isEmpty()) << command;
            EXPECT_TRUE(run.err.contains(QFileInfo(book).fileName().toUtf8()))
                << run.err.toStdString();
        }
    }
    // For refused content the error also says what is wrong, here that the start is not a tag.
    EXPECT_TRUE(runFln({u"segments"_s, fixturePath("fln/refused.fln")})
                    .err.contains(QStringLiteral("先頭がタグではありません").toUtf8()));
}

TEST(FlnCalls, UsageErrorsExitTwo)
{
    // This book resaves without error above, so a failure here comes from the arguments; a bad
    // book would exit 1, not 2.
    const QString book = fixturePath("example.fln");
    const QStringList calls[] = {
        {},
        {u"bogus"_s, book},
        {u"segments"_s},
        {u"segments"_s, book, book},
        {u"resave"_s, book},
        {u"page"_s, book, u"--page"_s},
        {u"page"_s, book, u"--page"_s, u"one"_s},
        {u"page"_s, book, u"--page"_s, u"99999999999"_s},
        {u"page"_s, book, u"--scroll"_s, u"1"_s},
        {u"check"_s, book, u"--page"_s, u"1"_s},
        {u"layout"_s, book, u"--view-inner"_s, u"0x255"_s},
        {u"layout"_s, book, u"--view-inner"_s, u"401"_s},
        {u"layout"_s, book, u"--view-width"_s, u"nan"_s},
        {u"render"_s, book},
        {u"render"_s, book, u"--scroll"_s, u"-1"_s, u"-o"_s, u"x.png"_s},
        {u"render"_s, book, u"-o"_s},
    };
    for (const QStringList& call : calls) {
        const FlnRun run = runFln(call);
        EXPECT_EQ(run.exitCode, 2) << call.join(u' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << call.join(u' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << call.join(u' ').toStdString();
    }
    // Asking for help is no error: it exits 0 with the usage as output, unlike the empty call
    // above.
    const FlnRun help = runFln({u"--help"_s});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("fln render BOOK"));
}
