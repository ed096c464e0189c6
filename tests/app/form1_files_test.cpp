// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QSignalSpy>
#include <QTest>

#include <cerrno>
#include <cstring>

#include "app/picturestrip.h"
#include "document/atomicsave.h"
#include "document/docstore.h"
#include "windowtest.h"

using namespace Qt::Literals::StringLiterals;

namespace redadar::test {
namespace {

using FilesTest = WindowTest;

// Has the signature of the write call in SaveCalls, so a test can put it in that slot and make
// every write of a save fail.
ssize_t writeWithoutSpace(int, const void*, size_t)
{
    // The reason for the failure travels in errno, as with the system's write: -1 says only that
    // it failed. ENOSPC is the code whose text the status field is later compared with.
    errno = ENOSPC;
    return -1;
}

// Builds the form in which docdir holds a book's folder: UTF-16 with a closing slash.
// QFileInfo::absolutePath leaves the slash off, so "/tmp/x/book.fln" gives "/tmp/x" and then
// "/tmp/x/".
std::u16string folderWithSlash(const QString& path)
{
    return (QFileInfo(path).absolutePath() + QLatin1Char('/')).toStdU16String();
}

TEST_F(FilesTest, OpenTheExampleBook)
{
    const QString path = fixturePath("example.fln");
    openBook(path);

    // asked gains one entry for each file dialog, so its size tells how many times the user was
    // asked. The ASSERT stops the test before asked[0] could be read from an empty list.
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, QFileDialog::AcceptOpen);
    EXPECT_EQ(asked[0].fileMode, QFileDialog::ExistingFile);
    // An open asks under the arrow, while both save commands ask under the hourglass.
    EXPECT_EQ(asked[0].pointerWhileAsked, app::Form1::Pointer::Arrow);

    EXPECT_EQ(segmentCount(store.doclen), 29);
    EXPECT_EQ(store.hversion, u"Redadar Document 1.0");
    // The head's counts are kept as the text found in the file, not as numbers, hence the string
    // comparison.
    EXPECT_EQ(store.hpages, u"2");
    EXPECT_EQ(store.hitems, u"2");
    EXPECT_EQ(store.docdir, folderWithSlash(path));
    EXPECT_EQ(form->commonDialog().FileName, path);
    // The title is empty; the index is on show.
    EXPECT_EQ(fieldText("Text3"), QString());
    EXPECT_EQ(fieldText("Text2"), QStringLiteral("目次"));
    EXPECT_EQ(fieldText("Text4"), QString());
    EXPECT_EQ(store.pageno, 0);
    EXPECT_NE(store.pagetext.find(u"First chapter"), std::u16string::npos);
    EXPECT_FALSE(allWhite(viewBand()));
    EXPECT_EQ(form->windowPointer(), app::Form1::Pointer::Arrow);
    // windowPointer covers this window only. An override cursor applies to the whole application
    // and would stay until restored, so it is checked separately.
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_FALSE(form->form4().isLoaded());
}

TEST_F(FilesTest, OpenTheSampleBookAfterTheExample)
{
    const QString sample = samplePath("sample.fln");
    openBook(fixturePath("example.fln"));
    openBook(sample);

    // Nothing of the first book remains.
    EXPECT_NE(store.doctext.find(u"index"), std::u16string::npos);
    EXPECT_EQ(store.doctext.find(u"First chapter"), std::u16string::npos);
    // Without this check the next comparison would also pass with both sides empty, which is what
    // the first book's empty title leaves in Text3.
    EXPECT_FALSE(store.htitle.empty());
    EXPECT_EQ(fieldText("Text3"), QString::fromStdU16String(store.htitle));
    EXPECT_EQ(store.docdir, folderWithSlash(sample));
    EXPECT_FALSE(allWhite(viewBand()));
    // The second dialog started from the first book.
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].directory, QFileInfo(fixturePath("example.fln")).absolutePath());
    // value(0) yields an empty string when nothing was selected, so that case fails the comparison
    // instead of reading past the list.
    EXPECT_EQ(asked[1].selected.value(0), QFileInfo(fixturePath("example.fln")).absoluteFilePath());
}

TEST_F(FilesTest, CancelledOpenChangesNothing)
{
    const QString path = fixturePath("example.fln");
    openBook(path);
    // A copy by value, so later changes to store cannot alter what it is compared with.
    const docstore before = store;
    const QImage band = viewBand();
    // Created after the book is open, so the count covers the cancelled command alone.
    QSignalSpy laidOut(form.get(), &app::Form1::laidOut);

    // An empty optional stands for a dialog closed without a choice.
    answer({std::nullopt});
    action("open")->trigger();

    EXPECT_EQ(store.doctext, before.doctext);
    EXPECT_EQ(store.doclen, before.doclen);
    EXPECT_EQ(store.pagetext, before.pagetext);
    EXPECT_EQ(store.docdir, before.docdir);
    EXPECT_EQ(form->commonDialog().FileName, path);
    EXPECT_EQ(fieldText("Text2"), QStringLiteral("目次"));
    EXPECT_EQ(fieldText("Text3"), QString());
    EXPECT_EQ(viewBand(), band);
    EXPECT_EQ(laidOut.count(), 0);
    // A cancelled open ends with the default pointer, unlike a successful or refused one, which
    // ends with the arrow.
    EXPECT_EQ(form->windowPointer(), app::Form1::Pointer::Default);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // The loading window was loaded by the cancel and stays hidden.
    ASSERT_TRUE(form->form4().isLoaded());
    EXPECT_FALSE(form->form4().form()->isVisible());
}

TEST_F(FilesTest, RefusedOpenKeepsEverythingAndSaysWhy)
{
    const QString good = fixturePath("example.fln");
    openBook(good);
    const docstore before = store;
    const QImage band = viewBand();

    // Three different refusals: a first segment that is text instead of a tag, a file of just two
    // tags, and a path where no file was written.
    const QString textFirst = tempPath(QStringLiteral("textfirst.fln"));
    writeBytes(textFirst, bookBytes({"hello", "<Redadar Document 1.0>", "<head>"}));
    const QString tooFew = tempPath(QStringLiteral("short.fln"));
    writeBytes(tooFew, bookBytes({"<a>", "<b>"}));
    const QString missing = tempPath(QStringLiteral("missing.fln"));

    // The snapshot is not renewed between rounds, so damage done by one refused file would also
    // show in the rounds after it.
    for (const QString& bad : {textFirst, tooFew, missing}) {
        SCOPED_TRACE(bad.toStdString());
        openBook(bad);
        EXPECT_EQ(store.doctext, before.doctext);
        EXPECT_EQ(store.doclen, before.doclen);
        EXPECT_EQ(store.htitle, before.htitle);
        EXPECT_EQ(store.docdir, before.docdir);
        EXPECT_EQ(store.pageno, before.pageno);
        const QString message = fieldText("Text3");
        EXPECT_TRUE(message.startsWith(QStringLiteral("開けませんでした: ")))
            << message.toStdString();
        // Longer than the bare prefix means that a reason follows it.
        EXPECT_GT(message.size(), QStringLiteral("開けませんでした: ").size());
        EXPECT_EQ(fieldText("Text2"), QStringLiteral("目次"));
        EXPECT_EQ(viewBand(), band);
        EXPECT_FALSE(form->form4().isLoaded());
        EXPECT_EQ(form->windowPointer(), app::Form1::Pointer::Arrow);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        // The refused file does not become the path that overwrite-save writes to.
        EXPECT_EQ(form->commonDialog().FileName, good);
    }
}

TEST_F(FilesTest, SaveAlwaysAsksAndWritesTheSameLines)
{
    const QString original = fixturePath("example.fln");
    openBook(original);
    const QString target = tempPath(QStringLiteral("copy.fln"));
    answer({target});
    action("save")->trigger();

    ASSERT_EQ(asked.size(), 2u);
    EXPECT_EQ(asked[1].mode, QFileDialog::AcceptSave);
    EXPECT_FALSE(asked[1].confirmsOverwrite);
    EXPECT_EQ(asked[1].pointerWhileAsked, app::Form1::Pointer::Hourglass);
    EXPECT_EQ(asked[1].directory, QFileInfo(original).absolutePath());
    EXPECT_EQ(readBytes(target), readBytes(original));
    // A completed save makes its target the current path, which saveover would then write to.
    EXPECT_EQ(form->commonDialog().FileName, target);
    EXPECT_EQ(form->windowPointer(), app::Form1::Pointer::Arrow);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    // Save again to the same name replaces the file, still through the dialog.
    writeBytes(target, "stale");
    answer({target});
    action("save")->trigger();
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(readBytes(target), readBytes(original));
}

TEST_F(FilesTest, OverwriteSaveWritesTheOpenedFileWithoutAsking)
{
    // Works on a copy because saveover writes to the opened path, which would otherwise be the
    // fixture itself.
    const QString path = copyToTemp(fixturePath("example.fln"), QStringLiteral("book.fln"));
    const QByteArray bytes = readBytes(path);
    openBook(path);
    // The file now differs from the book in memory. Matching bytes after the command can therefore
    // come only from a write of the stored document.
    writeBytes(path, "changed on disk");

    action("saveover")->trigger();
    EXPECT_EQ(asked.size(), 1u);  // only the open
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_EQ(form->commonDialog().FileName, path);
    EXPECT_EQ(form->windowPointer(), app::Form1::Pointer::Arrow);
}

TEST_F(FilesTest, OverwriteSaveWithoutAPathAsksOnceThenWritesThere)
{
    action("shinki")->trigger();
    const QString target = tempPath(QStringLiteral("new.fln"));
    answer({target});
    action("saveover")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, QFileDialog::AcceptSave);
    EXPECT_EQ(asked[0].pointerWhileAsked, app::Form1::Pointer::Hourglass);
    // Existence is checked first, since empty content alone would not show that a file was
    // created.
    ASSERT_TRUE(QFile::exists(target));
    EXPECT_EQ(readBytes(target), QByteArray());  // a new document without a head

    // Only the title is set. The other fields stay empty and are still written, each as an empty
    // pair of quotes.
    HeadFields head;
    head.title = u"T";
    ASSERT_TRUE(sethead(store, head));
    action("saveover")->trigger();
    // Still one dialog: the path chosen in the first saveover was remembered, so this one writes
    // straight to it.
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_EQ(readBytes(target),
              bookBytes({"<Redadar Document 1.0>", "<head>", "<title=\"T\">", "<wrote\"\">",
                         "<HMpages=\"\">", "<HMindex=\"\">", "<DATE=\"\">"}));
}

TEST_F(FilesTest, CancelledSaveWritesNothing)
{
    openBook(fixturePath("example.fln"));
    // Noted before shinki, which leaves FileName empty. Without a path, saveover has to ask just
    // as save does.
    const QString path = form->commonDialog().FileName;
    action("shinki")->trigger();
    for (const char* command : {"save", "saveover"}) {
        SCOPED_TRACE(command);
        answer({std::nullopt});
        const std::size_t before = asked.size();
        action(command)->trigger();
        EXPECT_EQ(asked.size(), before + 1);
        // The cancelled save must leave the path empty, otherwise saveover in the next round would
        // write without asking.
        EXPECT_TRUE(form->commonDialog().FileName.isEmpty());
        EXPECT_EQ(form->windowPointer(), app::Form1::Pointer::Arrow);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    // No file was written before the saves, so even an empty or partial one left by a cancelled
    // save would show here.
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files).isEmpty());
    EXPECT_TRUE(QFile::exists(path));
}

TEST_F(FilesTest, FailedSaveLeavesTheOldFileAndSaysWhy)
{
    const QString path = copyToTemp(fixturePath("example.fln"), QStringLiteral("book.fln"));
    const QByteArray bytes = readBytes(path);
    openBook(path);

    // A missing folder: nothing is created.
    const QString nowhere = tempPath(QStringLiteral("no/such/folder/book.fln"));
    answer({nowhere});
    action("save")->trigger();
    EXPECT_FALSE(QFile::exists(nowhere));
    EXPECT_TRUE(fieldText("Text3").startsWith(QStringLiteral("保存できませんでした: ")))
        << fieldText("Text3").toStdString();
    EXPECT_EQ(form->windowPointer(), app::Form1::Pointer::Arrow);

    // A character that Shift-JIS cannot hold, put into the store by hand (the head editor
    // and sethead refuse it): the existing file stays as it was.
    form->commonDialog().FileName = path;
    // The index is the position just before doclen[1], which must be at least 1: the subtraction
    // is unsigned and would wrap round from 0.
    store.doctext.edit()[std::size_t(store.doclen[1]) - 1] = u'\u0100';
    // Taken after the edit, so the later comparison shows that a failed save leaves the altered
    // text in memory as it is.
    const docstore before = store;
    // The first failure left a message with the same prefix. Unless it is cleared, the check below
    // would pass even if saveover reported nothing.
    form->findChild<QLineEdit*>(QStringLiteral("Text3"))->clear();
    action("saveover")->trigger();
    EXPECT_EQ(readBytes(path), bytes);
    EXPECT_TRUE(fieldText("Text3").startsWith(QStringLiteral("保存できませんでした: ")));
    EXPECT_EQ(store.doctext, before.doctext);
    EXPECT_EQ(store.doclen, before.doclen);
    // The book is the sole file left, so the failed save has not left a partly written one beside
    // it.
    EXPECT_TRUE(QDir(temp.path()).entryList(QDir::Files) == QStringList{u"book.fln"_s});
}

TEST_F(FilesTest, AWriteThatFailsShowsTheSystemsReasonAndKeepsTheBook)
{
    const QString path = copyToTemp(fixturePath("example.fln"), QStringLiteral("book.fln"));
    const QByteArray bytes = readBytes(path);
    openBook(path);
    // Drops the entry made by openBook, so an empty list later means that the save asked nothing.
    asked.clear();

    // Starts from the system's own calls and replaces write alone, so the other steps of the save
    // run for real and the failure comes at the write.
    SaveCalls calls = systemSaveCalls();
    calls.write = writeWithoutSpace;
    const SaveCalls previous = setSaveCalls(calls);
    // The floppy disk on the file strip: overwrite-save to the book's own file.
    QTest::mouseClick(child<app::PictureStrip>("Image1"), Qt::LeftButton, {}, QPoint(56, 11));
    // The replacement is not tied to the form and would outlast this test. It is undone before the
    // checks, so none of them can skip it.
    setSaveCalls(previous);

    EXPECT_TRUE(asked.empty());
    // The expected text is built from strerror at run time, because its wording depends on the
    // platform and locale.
    EXPECT_EQ(fieldText("Text3"),
              QStringLiteral("保存できませんでした: ")
                  + QString::fromLocal8Bit(std::strerror(ENOSPC)));
    EXPECT_FALSE(fieldText("Text3").contains(QStringLiteral("Unknown error")));
    EXPECT_EQ(readBytes(path), bytes);
    // Hidden files are listed too, so a temporary file whose name starts with a dot would also be
    // noticed.
    EXPECT_EQ(QDir(temp.path()).entryList(QDir::Files | QDir::Hidden), QStringList{u"book.fln"_s});
    EXPECT_EQ(form->windowPointer(), app::Form1::Pointer::Arrow);
}

}  // namespace
}  // namespace redadar::test
