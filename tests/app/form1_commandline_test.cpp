// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QApplication>
#include <QDeadlineTimer>
#include <QLineEdit>
#include <QTest>

#include "app/commandline.h"
#include "dialogs/form4.h"
#include "windowtest.h"

namespace redadar::test {
namespace {

// Counts the loading windows that are shown anywhere in the program.
class LoadingWatch : public QObject {
public:
    // Installed on the application object, the filter sees events of widgets in both main windows,
    // so one count covers the started window and the fixture's.
    LoadingWatch() { qApp->installEventFilter(this); }
    ~LoadingWatch() override { qApp->removeEventFilter(this); }
    int shown = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<dialogs::Form4*>(watched))
            ++shown;
        // False passes the event on, so counting a window does not change how it is shown.
        return false;
    }
};

// A second main window, started as main() starts it with a book on the command line;
// the fixture's own window opens the same book through the dialog, to compare with.
class CommandLineStart : public WindowTest {
protected:
    // Waits until the book has left a trace in the second window. Call it once per test, and only
    // then use startedField(), which needs the window to exist.
    void start(const QString& book)
    {
        started = std::make_unique<app::Form1>(startedStore);
        started->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(started.get()));
        app::openAtStart(*started, book);
        // Nothing happens before the event loop turns: the window is shown first.
        EXPECT_TRUE(startedStore.doctext.empty());
        EXPECT_EQ(watch.shown, 0);
        const QDeadlineTimer deadline(10000);
        // Two signs end the wait: document text for a book that opened, or a message in Text3 for
        // one that was refused. An empty path gives a single turn of the loop. After ten seconds
        // the wait ends anyway and the test's own checks fail.
        do {
            QCoreApplication::sendPostedEvents();
            QCoreApplication::processEvents();
        } while (!book.isEmpty() && startedField("Text3").isEmpty() && startedStore.doctext.empty()
                 && !deadline.hasExpired());
    }

    QString startedField(const char* name) const
    {
        return started->findChild<QLineEdit*>(QString::fromLatin1(name))->text();
    }

    // Everything an open leaves behind is the same in both windows.
    void expectSameAsTheFixturesWindow() const
    {
        // Holds only when the fixture's window has been given the same book, or when neither
        // window has opened one.
        EXPECT_EQ(startedStore.doctext, store.doctext);
        EXPECT_EQ(startedStore.doclen, store.doclen);
        EXPECT_EQ(startedStore.pagetext, store.pagetext);
        EXPECT_EQ(startedStore.htitle, store.htitle);
        EXPECT_EQ(startedStore.docdir, store.docdir);
        EXPECT_EQ(startedStore.pageno, store.pageno);
        EXPECT_EQ(started->commonDialog().FileName, form->commonDialog().FileName);
        for (const char* field : {"Text2", "Text3", "Text4"})
            EXPECT_EQ(startedField(field), fieldText(field)) << field;
        EXPECT_EQ(started->findChild<QWidget*>(QStringLiteral("Picture1"))->grab().toImage(),
                  form->findChild<QWidget*>(QStringLiteral("Picture1"))->grab().toImage());
        // What an open changes for its duration must be undone: the loading window unloaded, the
        // pointer an arrow, no cursor override left.
        EXPECT_FALSE(started->form4().isLoaded());
        EXPECT_EQ(started->windowPointer(), app::Form1::Pointer::Arrow);
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }

    void TearDown() override
    {
        // Members are destroyed only after TearDown, so without this reset the second window would
        // still be alive while the fixture takes down its own.
        started.reset();
        WindowTest::TearDown();
    }

    LoadingWatch watch;
    // Declared before the window that works on it, so it is destroyed after that window.
    docstore startedStore;
    std::unique_ptr<app::Form1> started;
};

TEST_F(CommandLineStart, ABookOpensAsTheOpenDialogWouldOpenIt)
{
    const QString book = samplePath("sample.fln");
    start(app::parseCommandLine({book}).book);

    EXPECT_EQ(watch.shown, 1);
    EXPECT_TRUE(asked.empty());
    EXPECT_EQ(startedField("Text2"), QStringLiteral("目次"));
    EXPECT_EQ(startedField("Text3"), QStringLiteral("庭の一年"));
    EXPECT_EQ(started->commonDialog().FileName, QFileInfo(book).absoluteFilePath());
    EXPECT_EQ(startedStore.pageno, 0);

    // The absolute path is used because the started window keeps its FileName in that form, and
    // the two names are compared.
    openBook(QFileInfo(book).absoluteFilePath());
    EXPECT_EQ(watch.shown, 2);
    expectSameAsTheFixturesWindow();
}

TEST_F(CommandLineStart, ARefusedBookLeavesTheEmptyDocument)
{
    const QString book = fixturePath("fln/refused.fln");
    start(app::parseCommandLine({book}).book);

    const QString message = startedField("Text3");
    EXPECT_TRUE(message.startsWith(QStringLiteral("開けませんでした: "))) << message.toStdString();
    // Longer than the prefix alone, so a reason must follow it.
    EXPECT_GT(message.size(), QStringLiteral("開けませんでした: ").size());
    EXPECT_TRUE(startedStore.doctext.empty());
    EXPECT_EQ(startedStore.doclen, docstore().doclen);
    EXPECT_EQ(startedField("Text2"), QString());
    EXPECT_EQ(started->commonDialog().FileName, QString());

    openBook(QFileInfo(book).absoluteFilePath());
    expectSameAsTheFixturesWindow();
}

TEST_F(CommandLineStart, WithoutABookTheStartIsUnchanged)
{
    // No arguments give an empty path; the fixture's window, which has opened nothing either, is
    // the measure of an unchanged start.
    start(app::parseCommandLine({}).book);

    EXPECT_EQ(watch.shown, 0);
    EXPECT_TRUE(asked.empty());
    expectSameAsTheFixturesWindow();
    EXPECT_EQ(startedField("Text3"), QString());
    EXPECT_TRUE(started->commonDialog().FileName.isEmpty());
}

}  // namespace
}  // namespace redadar::test
