// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>

#include "app/picturestrip.h"
#include "dialogs/dialoglifecycle.h"
#include "windowtest.h"

using namespace Qt::Literals::StringLiterals;

namespace redadar::test {
namespace {

using CommandTest = WindowTest;

// Where the centring rule puts a dialog over the window, frame to frame.
QPoint centredOver(const QWidget& window, const QWidget& dialog)
{
    // Frame geometry includes the title bar and borders, so the expected corner must be compared
    // with a dialog's frameGeometry().topLeft(), not with the corner of its contents.
    const QRect w = window.frameGeometry();
    const QRect d = dialog.frameGeometry();
    return {dialogs::centredEdge(w.left(), w.width(), d.width()),
            dialogs::centredEdge(w.top(), w.height(), d.height())};
}

// The main window counts too: 1 means that no dialog is showing, 0 that the whole program has left
// the screen.
int visibleTopLevels()
{
    int count = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible())
            ++count;
    return count;
}

TEST_F(CommandTest, DialogCommandsShowTheirDialogsOnce)
{
    action("version")->trigger();
    action("index")->trigger();
    action("head")->trigger();
    // Asserted before the form() pointers are used below, so a dialog that failed to load ends the
    // test instead of crashing it.
    ASSERT_TRUE(form->form3().isLoaded() && form->form5().isLoaded() && form->form2().isLoaded());
    EXPECT_TRUE(form->form3().form()->isVisible());
    EXPECT_TRUE(form->form5().form()->isVisible());
    EXPECT_TRUE(form->form2().form()->isVisible());
    EXPECT_EQ(form->form5().form()->windowTitle(), QStringLiteral("Index"));

    // Repeating a command brings the same dialog forward instead of a new one.
    dialogs::Form2* head = form->form2().form();
    action("head")->trigger();
    EXPECT_EQ(form->form2().form(), head);
    // The same pointer alone would not rule out a second editor created beside the first, so the
    // window's children are counted as well.
    EXPECT_EQ(form->findChildren<dialogs::Form2*>().size(), 1);
    // The main window stays usable while they are open.
    EXPECT_TRUE(form->isEnabled());
    EXPECT_FALSE(form->form3().form()->isModal());
}

TEST_F(CommandTest, UserHelpAndSeparatorsDoNothing)
{
    // Counts layouts from here on; a command that does nothing must not lay the page out again.
    QSignalSpy laidOut(form.get(), &app::Form1::laidOut);
    for (const char* name : {"helpusr", "no", "no1", "no2"})
        action(name)->trigger();
    EXPECT_TRUE(asked.empty());
    EXPECT_FALSE(form->form2().isLoaded() || form->form3().isLoaded() || form->form4().isLoaded()
                 || form->form5().isLoaded() || form->form6().isLoaded());
    EXPECT_EQ(laidOut.count(), 0);
    EXPECT_TRUE(store.hversion.empty());
}

TEST_F(CommandTest, NewEmptiesTheStoreAndShowsTheHeadEditor)
{
    openBook(fixturePath("example.fln"));
    ASSERT_EQ(segmentCount(store.doclen), 29);
    // Taken before New, to prove afterwards that the store was emptied without the view being
    // repainted from it.
    const QImage band = viewBand();
    QSignalSpy laidOut(form.get(), &app::Form1::laidOut);
    // A copy, since New works on the store itself; the folder is the one value here that must
    // survive it.
    const std::u16string docdir = store.docdir;

    action("shinki")->trigger();
    EXPECT_EQ(store.hversion, u"Redadar Document 1.0");
    EXPECT_TRUE(store.htitle.empty() && store.hpages.empty() && store.doctext.empty());
    EXPECT_EQ(store.doclen[1], 0);
    EXPECT_EQ(store.pagelen[1], 0);
    EXPECT_EQ(store.docdir, docdir);
    EXPECT_TRUE(form->commonDialog().FileName.isEmpty());
    ASSERT_TRUE(form->form2().isLoaded());
    EXPECT_TRUE(form->form2().form()->isVisible());
    // The screen keeps showing the old page and fields.
    EXPECT_EQ(laidOut.count(), 0);
    EXPECT_EQ(viewBand(), band);
    EXPECT_EQ(fieldText("Text2"), QStringLiteral("目次"));
}

TEST_F(CommandTest, AfterNewTheOldPageStillScrollsIntoView)
{
    // An index of 300 lines: rows far below the first band are painted only when shown.
    std::vector<const char*> lines = {
        "<Redadar Document 1.0>", "<head>",          "<title=\"T\">", "<wrote\"\">",
        "<HMpages=\"1\">",        "<HMindex=\"0\">", "<DATE=\"\">",   "<index>"};
    // Each turn adds three lines, so the file has 8 + 900 + 1 = 909. Odd turns write Shift-JIS
    // bytes and even ones ASCII, so both kinds of text are painted far down the page.
    for (int i = 0; i < 300; ++i) {
        lines.push_back("<font color=\"#000000\" size=\"12\">");
        lines.push_back(i % 2 ? "\x93\xFA\x96\x7B\x8C\xEA" : "line of text");
        lines.push_back("</font>");
    }
    lines.push_back("</index>");
    QByteArray bytes;
    for (const char* line : lines)
        bytes += QByteArray(line) + "\r\n";
    const QString path = tempPath(u"tall.fln"_s);
    writeBytes(path, bytes);
    openBook(path);
    QWidget* view = child<QWidget>("Picture1");
    auto pressDown = [&](int times) {
        for (int i = 0; i < times; ++i)
            QTest::keyClick(view, Qt::Key_Down);
    };
    // One key press moves 50 rows: 150 presses make the 7500.
    pressDown(150);  // 7500 rows down
    const QImage below = viewBand();
    // A blank band would make the comparison at the end pass without proving anything.
    ASSERT_FALSE(allWhite(below));
    // Back up by the same 150 presses, so that the presses after New start from the same place and
    // must reach the same rows.
    for (int i = 0; i < 150; ++i)
        QTest::keyClick(view, Qt::Key_Up);

    action("shinki")->trigger();
    // With the store's page text gone, the band compared below can only come from what the view
    // itself still holds.
    ASSERT_TRUE(store.pagetext.empty());
    pressDown(150);
    EXPECT_EQ(viewBand(), below);
}

// The file strip's zones, pressed at pixels with each button.
TEST_F(CommandTest, FileStripZonesByPixelAndAnyButton)
{
    enum class Ran { New, Open, Save };
    struct Case {
        int x;
        Qt::MouseButton button;
        Ran ran;
    };
    // Each zone is 23 pixels wide and is pressed at both its edges: 0 to 22 is New, 23 to 45 Open,
    // 46 to 68 Save. So x = 22 must still run New and x = 23 already Open.
    const std::vector<Case> cases = {
        {0, Qt::LeftButton, Ran::New},     {22, Qt::LeftButton, Ran::New},
        {22, Qt::RightButton, Ran::New},   {23, Qt::LeftButton, Ran::Open},
        {45, Qt::MiddleButton, Ran::Open}, {30, Qt::RightButton, Ran::Open},
        {46, Qt::LeftButton, Ran::Save},   {68, Qt::MiddleButton, Ran::Save},
        {50, Qt::RightButton, Ran::Save},
    };
    auto* strip = child<app::PictureStrip>("Image1");
    const QString current = tempPath(QStringLiteral("current.fln"));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.x);
        // Every case starts from the same state, or the traces of the one before would count for
        // it: a loaded editor, a recorded question, a written file. The name is set again each
        // time because New clears it.
        form->form2().unload();
        asked.clear();
        QFile::remove(current);
        form->commonDialog().FileName = current;

        QTest::mouseClick(strip, c.button, {}, QPoint(c.x, 11));

        // The three checks run for every case, so a press must run its own command and neither of
        // the other two.
        const bool headShown = form->form2().isLoaded() && form->form2().form()->isVisible();
        EXPECT_EQ(headShown, c.ran == Ran::New);
        const bool openAsked = asked.size() == 1 && asked[0].mode == QFileDialog::AcceptOpen;
        EXPECT_EQ(openAsked, c.ran == Ran::Open);
        // Save is the overwrite-save: the current path is written without a dialog.
        EXPECT_EQ(QFile::exists(current), c.ran == Ran::Save);
        if (c.ran != Ran::Open) {
            EXPECT_TRUE(asked.empty());
        }
    }
}

TEST_F(CommandTest, FormattingStripClickShowsTheColourMixer)
{
    auto* strip = child<app::PictureStrip>("Image2");
    // Unlike on the file strip, the middle button does nothing here; only the left and right
    // buttons show the mixer.
    QTest::mouseClick(strip, Qt::MiddleButton, {}, QPoint(100, 10));
    EXPECT_FALSE(form->form6().isLoaded());
    // A press that is released away from the strip is no click.
    QTest::mousePress(strip, Qt::LeftButton, {}, QPoint(100, 10));
    QTest::mouseRelease(strip, Qt::LeftButton, {}, QPoint(100, 40));
    EXPECT_FALSE(form->form6().isLoaded());

    QTest::mouseClick(strip, Qt::RightButton, {}, QPoint(5, 5));
    ASSERT_TRUE(form->form6().isLoaded());
    EXPECT_TRUE(form->form6().form()->isVisible());
    // Unloaded in between, so the second click has to load the mixer itself and cannot pass on the
    // first one's window.
    form->form6().unload();
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(272, 21));
    ASSERT_TRUE(form->form6().isLoaded());
    EXPECT_TRUE(form->form6().form()->isVisible());
}

TEST_F(CommandTest, AboutBoxCentresOnLoadOnly)
{
    action("version")->trigger();
    dialogs::Form3* about = form->form3().form();
    ASSERT_NE(about, nullptr);
    EXPECT_EQ(about->frameGeometry().topLeft(), centredOver(*form, *about));
    // Kept to tell the two ways of closing apart: a hidden box returns to this place, an unloaded
    // one is centred anew.
    const QPoint first = about->frameGeometry().topLeft();

    // OK hides; shown again after the window moved, it comes back where it was.
    auto* ok = about->findChild<QPushButton*>(QStringLiteral("Command1"));
    ASSERT_NE(ok, nullptr);
    QTest::mouseClick(ok, Qt::LeftButton);
    EXPECT_FALSE(about->isVisible());
    form->move(200, 300);
    action("version")->trigger();
    EXPECT_EQ(form->form3().form(), about);
    EXPECT_EQ(about->frameGeometry().topLeft(), first);

    // The close box unloads; the next showing centres over the new place.
    about->close();
    EXPECT_FALSE(form->form3().isLoaded());
    action("version")->trigger();
    ASSERT_TRUE(form->form3().isLoaded());
    EXPECT_EQ(form->form3().form()->frameGeometry().topLeft(),
              centredOver(*form, *form->form3().form()));
    // Shows that the move really changed the centred place; otherwise the checks on either side of
    // it could not differ.
    EXPECT_NE(form->form3().form()->frameGeometry().topLeft(), first);
}

TEST_F(CommandTest, IndexWindowComesToTheFrontAndClosesByItsBox)
{
    action("index")->trigger();
    dialogs::Form5* index = form->form5().form();
    ASSERT_NE(index, nullptr);
    EXPECT_EQ(index->frameGeometry().topLeft(), centredOver(*form, *index));
    action("index")->trigger();
    EXPECT_EQ(form->form5().form(), index);
    EXPECT_TRUE(index->isVisible());
    // Closing unloads this window rather than hiding it, so the next command would make a new one.
    index->close();
    EXPECT_FALSE(form->form5().isLoaded());
}

// Records where the loading window appears and what the pointer is then.
class ShowWatcher : public QObject {
public:
    // Both values are noted while the window is being shown, since after the open it is unloaded
    // and can no longer be asked.
    struct Seen {
        QPoint place;
        bool hourglass;
    };
    std::vector<Seen> loadingShown;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Show && qobject_cast<dialogs::Form4*>(watched)) {
            // Null when no override is set, which is why the shape is read only after the pointer
            // has been tested.
            const QCursor* cursor = QApplication::overrideCursor();
            loadingShown.push_back({static_cast<QWidget*>(watched)->pos(),
                                    cursor && cursor->shape() == Qt::WaitCursor});
        }
        return false;
    }
};

TEST_F(CommandTest, LoadingWindowKeepsThePlaceOfTheCancelThatLoadedIt)
{
    // A cancelled first open loads the loading window hidden, centred now.
    answer({std::nullopt});
    action("open")->trigger();
    ASSERT_TRUE(form->form4().isLoaded());
    EXPECT_FALSE(form->form4().form()->isVisible());
    // Only the main window is on screen, so the loading window is loaded without ever having been
    // seen.
    EXPECT_EQ(visibleTopLevels(), 1);
    // Read before the main window moves; both later openings are measured against this place.
    const QPoint atCancel = form->form4().form()->pos();
    const QPoint firstPlace = form->pos();

    // Opened after the window moved, it shows where the cancel put it, under the
    // hourglass, and is gone once the book is read.
    form->move(firstPlace + QPoint(-150, 60));
    ShowWatcher watcher;
    qApp->installEventFilter(&watcher);
    openBook(fixturePath("example.fln"));
    // Removed before the next opening, so each watcher records one opening only.
    qApp->removeEventFilter(&watcher);
    ASSERT_EQ(watcher.loadingShown.size(), 1u);
    EXPECT_EQ(watcher.loadingShown[0].place, atCancel);
    EXPECT_TRUE(watcher.loadingShown[0].hourglass);
    EXPECT_FALSE(form->form4().isLoaded());
    EXPECT_EQ(segmentCount(store.doclen), 29);

    // Loaded afresh, it is centred over the window's new place: moved with it.
    ShowWatcher again;
    qApp->installEventFilter(&again);
    openBook(fixturePath("example.fln"));
    qApp->removeEventFilter(&again);
    ASSERT_EQ(again.loadingShown.size(), 1u);
    // The window's size is unchanged, so the centre shifts exactly as the window did: a place of
    // (400, 300) at the cancel would become (250, 360).
    EXPECT_EQ(again.loadingShown[0].place, atCancel + QPoint(-150, 60));
}

// Runs the event loop until the program ends, with a guard against hanging.
int runUntilEnd(const std::function<void()>& act)
{
    QTimer guard;
    guard.setSingleShot(true);
    // The code 7 marks a run that the guard had to stop after ten seconds; callers expect 0, so a
    // hang shows up as a failed comparison.
    QObject::connect(&guard, &QTimer::timeout, [] { QCoreApplication::exit(7); });
    guard.start(10000);
    // Queued rather than called directly: asking the application to exit before exec() has started
    // its loop has no effect, and the loop would then run until the guard fires.
    QTimer::singleShot(0, act);
    const int code = QApplication::exec();
    guard.stop();
    return code;
}

TEST_F(CommandTest, EndClosesEverythingAtOnce)
{
    // A change that is in no file; the empty list of questions at the end shows that ending does
    // not stop to ask about it.
    store.htitle = u"edited, not saved";
    action("head")->trigger();
    action("index")->trigger();
    form->form3().hide();
    EXPECT_EQ(runUntilEnd([this] { action("end")->trigger(); }), 0);
    EXPECT_FALSE(form->isVisible());
    EXPECT_FALSE(form->form2().isLoaded() || form->form3().isLoaded() || form->form5().isLoaded());
    EXPECT_EQ(visibleTopLevels(), 0);
    EXPECT_TRUE(asked.empty());
}

TEST_F(CommandTest, CloseBoxEndsAfterACancelledHeadEditor)
{
    action("head")->trigger();
    auto* cancel = form->form2().form()->findChild<QPushButton*>(QStringLiteral("Command2"));
    ASSERT_NE(cancel, nullptr);
    QTest::mouseClick(cancel, Qt::LeftButton);
    // Cancel only hides the editor. The test needs it loaded but invisible, to show that such a
    // window does not keep the program running once the main window closes.
    ASSERT_TRUE(form->form2().isLoaded());
    EXPECT_FALSE(form->form2().form()->isVisible());
    EXPECT_EQ(runUntilEnd([this] { form->close(); }), 0);
    EXPECT_FALSE(form->isVisible());
    // Ending also unloads the hidden editor, not just the windows that were on screen.
    EXPECT_FALSE(form->form2().isLoaded());
    EXPECT_EQ(visibleTopLevels(), 0);
}

}  // namespace
}  // namespace redadar::test
