// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include "runfln.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;

namespace {

// Every subcommand that writes a file, with OUT where the file goes.
const QStringList kWriters[] = {
    {u"render"_s, u"BOOK"_s, u"-o"_s, u"OUT"_s},
    {u"thumbnail"_s, u"BOOK"_s, u"OUT"_s},
    {u"export"_s, u"BOOK"_s, u"OUT"_s},
    {u"resave"_s, u"BOOK"_s, u"OUT"_s},
};

QStringList call(const QStringList& writer, const QString& book, const QString& out)
{
    QStringList args = writer;
    args.replaceInStrings(QRegularExpression(u"^BOOK$"_s), book);
    args.replaceInStrings(QRegularExpression(u"^OUT$"_s), out);
    return args;
}

struct Folder {
    QTemporaryDir dir;
    QString book = dir.filePath(u"book.fln"_s);
    QByteArray original = readBytes(samplePath("sample.fln"));

    Folder() { EXPECT_TRUE(QFile::copy(samplePath("sample.fln"), book)); }
    QString path(const QString& name) const { return dir.filePath(name); }
    QStringList entries() const
    {
        return QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden
                                          | QDir::System);
    }
};

}  // namespace

// However the output names the book, no writer replaces it, and nothing is left behind.
TEST(FlnOutputRule, NoWriterReplacesTheBookItself)
{
    struct Way {
        const char* what;
        const char* out;  // relative to the folder
        const char* hardLink;
        const char* symbolicLink;  // made to point at the book, or at the link before
    };
    const Way ways[] = {
        {"its own name", "book.fln", nullptr, nullptr},
        {"another spelling", "./../%1/book.fln", nullptr, nullptr},
        {"a hard link", "hard.fln", "hard.fln", nullptr},
        {"a symbolic link", "soft.fln", nullptr, "soft.fln"},
    };
    for (const QStringList& writer : kWriters) {
        for (const Way& way : ways) {
            Folder f;
            SCOPED_TRACE(writer.first().toStdString() + " over " + way.what);
            if (way.hardLink) {
                ASSERT_EQ(
                    ::link(qPrintable(f.book), qPrintable(f.path(QLatin1String(way.hardLink)))), 0);
            }
            if (way.symbolicLink) {
                ASSERT_TRUE(QFile::link(u"book.fln"_s, f.path(QLatin1String(way.symbolicLink))));
            }
            const QStringList before = f.entries();
            const QString out =
                f.path(QString::fromLatin1(way.out).arg(QFileInfo(f.dir.path()).fileName()));
            const FlnRun run = runFln(call(writer, f.book, out));
            EXPECT_EQ(run.exitCode, 1);
            EXPECT_TRUE(run.err.contains("is the book itself")) << run.err.toStdString();
            EXPECT_TRUE(run.out.isEmpty()) << run.out.toStdString();
            EXPECT_EQ(readBytes(f.book), f.original);
            EXPECT_EQ(f.entries(), before);
        }
    }
}

// What stands at the output is written through only where that is what it is for: a
// link is refused, never followed, a folder refused, a device or a pipe takes the bytes
// (or says why not, never waiting for a reader), for every writer alike.
TEST(FlnOutputRule, LinksFoldersDevicesAndPipesAreTreatedAlikeByEveryWriter)
{
    struct Case {
        const char* out;  // a name in the folder, or a device
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"link", 1, "link: is a symbolic link, which is not written through"},
        {"dangling", 1, "dangling: is a symbolic link, which is not written through"},
        {"folder", 1, "folder: is a folder"},
        {"pipe", 1, "pipe: "},  // no reader: said at once
        {"/dev/full", 1, "/dev/full: No space left on device"},
        {"/dev/null", 0, ""},
    };
    for (const QStringList& writer : kWriters) {
        Folder f;
        const QString target = f.path(u"elsewhere.txt"_s);
        {
            QFile file(target);
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        ASSERT_TRUE(QFile::link(target, f.path(u"link"_s)));
        ASSERT_TRUE(QFile::link(f.path(u"nowhere.txt"_s), f.path(u"dangling"_s)));
        ASSERT_TRUE(QDir(f.dir.path()).mkdir(u"folder"_s));
        ASSERT_EQ(::mkfifo(qPrintable(f.path(u"pipe"_s)), 0600), 0);
        const QStringList before = f.entries();
        for (const Case& c : cases) {
            const QString out =
                c.out[0] == '/' ? QString::fromLatin1(c.out) : f.path(QLatin1String(c.out));
            SCOPED_TRACE(writer.first().toStdString() + " to " + c.out);
            const FlnRun run = runFln(call(writer, f.book, out));
            EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
            EXPECT_TRUE(run.err.contains(c.says)) << run.err.toStdString();
        }
        EXPECT_EQ(readBytes(target), QByteArray("keep me"));
        EXPECT_TRUE(QFileInfo(f.path(u"link"_s)).isSymLink());
        EXPECT_TRUE(QFileInfo(f.path(u"folder"_s)).isDir());
        EXPECT_EQ(f.entries(), before);
        EXPECT_EQ(readBytes(f.book), f.original);
    }
}

// A thumbnailing service makes the output file and reads the picture back through the
// descriptor it holds: fln thumbnail writes into that very file. The other writers
// put a whole new file in its place.
TEST(FlnOutputRule, TheThumbnailIsWrittenIntoTheFileTheCallerHolds)
{
    for (const QStringList& writer : kWriters) {
        Folder f;
        SCOPED_TRACE(writer.first().toStdString());
        const QString out = f.path(u"out"_s);
        QFile held(out);
        ASSERT_TRUE(held.open(QIODevice::ReadWrite));
        ASSERT_EQ(held.write(QByteArray(100000, 'x')), 100000);  // longer than any output
        ASSERT_TRUE(held.flush());
        struct stat made {};
        ASSERT_EQ(::fstat(held.handle(), &made), 0);

        const FlnRun run = runFln(call(writer, f.book, out));
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        struct stat now {};
        ASSERT_EQ(::stat(qPrintable(out), &now), 0);
        ASSERT_TRUE(held.seek(0));
        const QByteArray readBack = held.readAll();
        if (writer.first() == u"thumbnail"_s) {
            EXPECT_EQ(now.st_ino, made.st_ino);
            EXPECT_TRUE(readBack.startsWith("\x89PNG\r\n\x1a\n"));
            EXPECT_EQ(readBack, readBytes(out));  // cut to the picture's length
        } else {
            EXPECT_NE(now.st_ino, made.st_ino);
            EXPECT_EQ(readBack, QByteArray(100000, 'x'));
        }
    }
}
