// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <csignal>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document/bookfile.h"
#include "tests/support/testfiles.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar;
using redadar::test::writeBytes;

namespace {

// EXPECT is used because ASSERT cannot leave a function that returns a value; if the open fails,
// the test is marked failed and goes on with an empty array.
QByteArray readAll(const QString& path)
{
    QFile f(path);
    EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << path.toStdString();
    return f.readAll();
}

const QString kExample = QStringLiteral(REDADAR_FIXTURES "/example.fln");
// Seven head tags with no line ends between them, which the hand-made files below build on;
// segment counts include these seven.
const QByteArray kHead = "<v><head><title=\"T\"><wrote\"\"><HMpages=\"\"><HMindex=\"\"><DATE=\"\">";

}  // namespace

TEST(Bookfile, ExampleBookReadsIntoItsSegmentsAndWritesBackByteForByte)
{
    docstore s;
    const BookResult r = readBook(kExample, s);
    ASSERT_TRUE(r.ok) << r.reason;
    EXPECT_EQ(segmentCount(s.doclen), 29);
    EXPECT_TRUE(s.htitle.empty());
    EXPECT_EQ(s.hpages, u"2");
    // The folder is kept with its closing slash.
    EXPECT_EQ(s.docdir, QString(REDADAR_FIXTURES u"/"_s).toStdU16String());

    QTemporaryDir dir;
    const QString out = dir.filePath(u"again.fln"_s);
    ASSERT_TRUE(writeBook(out, s).ok);
    EXPECT_EQ(readAll(out), readAll(kExample));
}

TEST(Bookfile, EveryLineEndJoinsAndInvalidBytesSurvive)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"mixed.fln"_s);
    // Lone CR, lone LF and CR LF end lines; a tag split over lines reads as one segment;
    // 0x80 and 0xFD are no characters of the code page.
    writeBytes(path, kHead + "\r<in\ndex>\n<\x80\xFD\x82\xA0>\r\n</index>");
    docstore s;
    ASSERT_TRUE(readBook(path, s).ok);
    // Seven tags from kHead, the index tag joined from its two lines, the tag of odd bytes and the
    // closing index tag: 7 + 3 = 10.
    EXPECT_EQ(segmentCount(s.doclen), 10);
    EXPECT_NE(s.doctext.find(u"index"), std::u16string::npos);

    const QString out = dir.filePath(u"out.fln"_s);
    ASSERT_TRUE(writeBook(out, s).ok);
    const QByteArray written = readAll(out);
    EXPECT_NE(written.indexOf("<\x80\xFD\x82\xA0>\r\n"), -1);
    // The two files can differ in their line ends, so the round trip is compared on text and
    // segment lengths, not on bytes.
    docstore back;
    ASSERT_TRUE(readBook(out, back).ok);
    EXPECT_EQ(back.doctext, s.doctext);
    EXPECT_EQ(back.doclen, s.doclen);
}

TEST(Bookfile, RefusedFilesLeaveTheStoreAlone)
{
    QTemporaryDir dir;
    docstore filled;
    ASSERT_TRUE(readBook(kExample, filled).ok);
    filled.pageno = 3;

    // In turn: no bytes at all, text ahead of the first tag, two tags where kHead has seven, and a
    // UTF-8 byte order mark ahead of a good head.
    writeBytes(dir.filePath(u"empty.fln"_s), "");
    writeBytes(dir.filePath(u"text.fln"_s), "hello <a>");
    writeBytes(dir.filePath(u"short.fln"_s), "<a><b>");
    writeBytes(dir.filePath(u"bom.fln"_s), "\xEF\xBB\xBF" + kHead);
    QDir(dir.path()).mkdir(u"folder.fln"_s);
    // A plain blocking open of a FIFO for reading waits until a writer appears, and none comes
    // here, so the refusal must not depend on one.
    const QString fifo = dir.filePath(u"pipe.fln"_s);
    ASSERT_EQ(mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);

    for (const char* name : {"missing.fln", "empty.fln", "text.fln", "short.fln", "bom.fln",
                             "folder.fln", "pipe.fln"}) {
        // A fresh copy for each name, so that one refusal cannot hide what another did to the
        // store.
        docstore s = filled;
        const BookResult r = readBook(dir.filePath(QLatin1String(name)), s);
        EXPECT_FALSE(r.ok) << name;
        EXPECT_FALSE(r.reason.empty()) << name;
        EXPECT_EQ(s.doctext, filled.doctext) << name;
        EXPECT_EQ(s.doclen, filled.doclen) << name;
        EXPECT_EQ(s.docdir, filled.docdir) << name;
        EXPECT_EQ(s.hpages, filled.hpages) << name;
    }
}

TEST(Bookfile, SaveIntoAMissingFolderFailsAndSaysWhy)
{
    docstore s;
    // With a head in the store, the save has something to write and the missing folder is what
    // stops it.
    ASSERT_TRUE(sethead(s, {u"t", {}, {}, {}, {}}));
    const BookResult r = writeBook(u"/nonexistent-folder-for-test/x.fln"_s, s);
    EXPECT_FALSE(r.ok);
    EXPECT_FALSE(r.reason.empty());
}

TEST(Bookfile, SaveOfACharacterShiftJisCannotHoldKeepsTheOldFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"keep.fln"_s);
    writeBytes(path, "old bytes");
    // Put into the store by hand: sethead refuses it.
    docstore s;
    ASSERT_FALSE(sethead(s, {u"euro €", {}, {}, {}, {}}));
    ASSERT_TRUE(sethead(s, {u"euro e", {}, {}, {}, {}}));
    // The offset 5 skips "euro " and lands on the last "e". One UTF-16 unit replaces another, so
    // the segment lengths still match the text.
    s.doctext.edit()[s.doctext.find(u"euro e") + 5] = u'€';
    const BookResult r = writeBook(path, s);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(readAll(path), QByteArray("old bytes"));
}

TEST(Bookfile, AWriteThatFailsHalfWayLeavesTheOldFileIntact)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"book.fln"_s);
    const QByteArray old = kHead + "<old content>";
    writeBytes(path, old);

    docstore big;
    ASSERT_TRUE(sethead(big, {}));
    // Text and lengths grow together, 192 segments of 1000 characters. At two Shift-JIS bytes each
    // that is 384,000 bytes, well past the 65,536 the child may write.
    for (int k = 8; k < 200; ++k) {
        big.doctext += std::u16string(1000, u'字');
        big.doclen[k] = 1000;
    }
    // A file-size limit in a child process makes the write fail part-way, even as root.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        // By default this signal kills the process at the limit; ignored, it lets the write return
        // an error that writeBook can report.
        std::signal(SIGXFSZ, SIG_IGN);
        rlimit limit{64 * 1024, 64 * 1024};
        setrlimit(RLIMIT_FSIZE, &limit);
        const BookResult r = writeBook(path, big);
        // _exit runs no destructors, so the child does not remove the temporary folder the parent
        // still checks. Code 1 means refused with a reason, 2 refused without one, 0 saved.
        _exit(r.ok ? 0 : (r.reason.empty() ? 2 : 1));
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFEXITED(status));
    EXPECT_EQ(WEXITSTATUS(status), 1);
    EXPECT_EQ(readAll(path), old);
    // A failed save must not leave a second file listed beside the book.
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{u"book.fln"_s});
}

TEST(Bookfile, FolderOf)
{
    // The result runs through the last separator, backslash or slash, and is empty when the name
    // has none.
    EXPECT_EQ(folderOf(u"C:\\books\\a.fln"), u"C:\\books\\");
    EXPECT_EQ(folderOf(u"/home/u/a.fln"), u"/home/u/");
    EXPECT_EQ(folderOf(u"a.fln"), u"");
}
