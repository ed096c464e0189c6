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

using namespace redadar::test;

TEST(FlnResave, WritesTheWritersLayoutBackByteForByte)
{
    QTemporaryDir dir;
    for (const QString& book : {fixturePath("example.fln"), samplePath("sample.fln")}) {
        const QString out = dir.filePath("again.fln");
        const FlnRun run = runFln({"resave", book, out});
        EXPECT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QByteArray original = readBytes(book);
        ASSERT_FALSE(original.isEmpty());
        EXPECT_EQ(readBytes(out), original) << book.toStdString();
    }
}

TEST(FlnResave, AnUnwritablePlaceFailsWithItsReason)
{
    QTemporaryDir dir;
    const FlnRun run =
        runFln({"resave", fixturePath("example.fln"), dir.filePath("no/such/folder.fln")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_FALSE(run.err.isEmpty());
}

TEST(FlnResave, ADiskWithNoSpaceLeftExitsOneAndKeepsTheBook)
{
    redadar::test::SmallTmpfs disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    // The book and an earlier copy of it that the resave is to replace.
    const QString book = disk.filePath("book.fln");
    const QString copy = disk.filePath("copy.fln");
    const QByteArray original = readBytes(samplePath("sample.fln"));
    ASSERT_LT(original.size(), 16 * 1024);
    for (const QString& path : {book, copy}) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(original), original.size());
    }
    ASSERT_TRUE(disk.fill());

    const FlnRun run = runFln({"resave", book, copy});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
    EXPECT_TRUE(run.err.contains(std::strerror(ENOSPC))) << run.err.toStdString();
    EXPECT_EQ(readBytes(book), original);
    EXPECT_EQ(readBytes(copy), original);
}

TEST(FlnCalls, ARefusedBookExitsOneWithItsReason)
{
    QTemporaryDir dir;
    const QString notThere = dir.filePath("missing.fln");
    for (const QString& book : {fixturePath("fln/refused.fln"), notThere, dir.path()}) {
        for (const char* command : {"segments", "page", "layout", "check"}) {
            const FlnRun run = runFln({command, book});
            EXPECT_EQ(run.exitCode, 1) << command << " " << book.toStdString();
            EXPECT_TRUE(run.out.isEmpty()) << command;
            EXPECT_TRUE(run.err.contains(QFileInfo(book).fileName().toUtf8()))
                << run.err.toStdString();
        }
    }
    EXPECT_TRUE(runFln({"segments", fixturePath("fln/refused.fln")})
                    .err.contains(QStringLiteral("先頭がタグではありません").toUtf8()));
}

TEST(FlnCalls, UsageErrorsExitTwo)
{
    const QString book = fixturePath("example.fln");
    const QStringList calls[] = {
        {},
        {"bogus", book},
        {"segments"},
        {"segments", book, book},
        {"resave", book},
        {"page", book, "--page"},
        {"page", book, "--page", "one"},
        {"page", book, "--page", "99999999999"},
        {"page", book, "--scroll", "1"},
        {"check", book, "--page", "1"},
        {"layout", book, "--view-inner", "0x255"},
        {"layout", book, "--view-inner", "401"},
        {"layout", book, "--view-width", "nan"},
        {"render", book},
        {"render", book, "--scroll", "-1", "-o", "x.png"},
        {"render", book, "-o"},
    };
    for (const QStringList& call : calls) {
        const FlnRun run = runFln(call);
        EXPECT_EQ(run.exitCode, 2) << call.join(' ').toStdString();
        EXPECT_FALSE(run.err.isEmpty()) << call.join(' ').toStdString();
        EXPECT_TRUE(run.out.isEmpty()) << call.join(' ').toStdString();
    }
    const FlnRun help = runFln({"--help"});
    EXPECT_EQ(help.exitCode, 0);
    EXPECT_TRUE(help.out.contains("fln render BOOK"));
}
