// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QPointer>
#include <QPushButton>

#include <functional>

#include "dialogs/dialoglifecycle.h"
#include "dialogs/form2.h"
#include "dialogs/form3.h"
#include "dialogs/form4.h"
#include "dialogs/form5.h"
#include "dialogs/form6.h"
#include "document/docstore.h"
#include "tests/support/widgets.h"

using namespace redadar;
using namespace redadar::dialogs;
using namespace redadar::test;

namespace {

// Checks how dialogs are placed, loaded, hidden and unloaded, and that five concrete dialogs share
// one window design. A DialogSlot calls its factory when a dialog is first shown or hidden; the
// dialog is centred over the main window, its onLoad runs once, and later calls reuse it where it
// stands. After an unload or a close the slot is empty, and the next show or hide makes a new
// dialog. The Lifecycle tests follow this by counting factory calls and recorded positions, while
// EveryDialog runs one test over a table of designs.
TEST(CentredEdge, HalvesTheDifferenceTowardZero)
{
    struct Case {
        int edge, mainSize, dialogSize, expected;
    };
    // The expected value is edge + (mainSize - dialogSize) / 2 with the division truncating, as
    // C++ integer division does. Rounding down instead would turn the second row's -17 into -18.
    const Case cases[] = {
        {100, 640, 405, 217},                       // difference 235 moves by 117
        {100, 405, 640, -17},                       // difference -235 moves by -117, not -118
        {0, 10, 3, 3},                              // 7 gives 3
        {0, 3, 10, -3},                             // -7 gives -3
        {50, 300, 300, 50},   {-20, 300, 100, 80},  // a main window partly off screen
        {10, 2, 2, 10},
    };
    for (const Case& c : cases)
        EXPECT_EQ(centredEdge(c.edge, c.mainSize, c.dialogSize), c.expected)
            << c.edge << ", " << c.mainSize << ", " << c.dialogSize;
}

// A dialog that records its Load steps and where it stood when each ran.
class ProbeDialog : public Dialog {
public:
    explicit ProbeDialog(QWidget* parent)
        : Dialog(parent, QSize(330, 233), Border::FixedDialog)
    {}
    // The frame's corner is recorded, not that of the inner area, because centring works on outer
    // sizes. One entry is added per Load, so the vector's size also counts the Loads.
    void onLoad() override { positionsAtLoad.push_back(frameGeometry().topLeft()); }
    std::vector<QPoint> positionsAtLoad;
};

// The slot is declared after the main window and the counter its factory uses, so it is destroyed
// before them.
struct Lifecycle : ::testing::Test {
    QWidget main;
    int made = 0;
    DialogSlot<ProbeDialog> slot{&main, [this] {
                                     ++made;
                                     return new ProbeDialog(&main);
                                 }};
    QSize dialogOuter;

    void SetUp() override
    {
        // The frame margins are read only once the window is exposed, because the window system
        // may not have reported them earlier.
        main.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
        // A dialog is framed like its main window (offscreen: 2 pixels each side).
        const QMargins m = frameMargins(main);
        // With a frame of 2 pixels on each side this is 334 by 237.
        dialogOuter = QSize(330 + m.left() + m.right(), 233 + m.top() + m.bottom());
    }
    // Places the main window so that its outer size exceeds the dialog's by `extra`.
    void placeWithDifference(QPoint at, QSize extra)
    {
        // The dialog should then land at `at` plus half of `extra`, whatever frame the platform
        // draws.
        placeMainWindow(main, QRect(at, dialogOuter + extra));
    }
};

TEST_F(Lifecycle, CentresOverTheMainWindowOnlyWhenLoading)
{
    // Both differences are odd, so the truncation shows: 235 moves the dialog by 117 and 101 moves
    // it by 50.
    placeWithDifference(QPoint(100, 80), QSize(235, 101));
    // Constructing the slot makes no dialog; the factory waits for the first show or hide.
    EXPECT_FALSE(slot.isLoaded());
    EXPECT_EQ(slot.form(), nullptr);
    EXPECT_EQ(made, 0);

    ProbeDialog* dialog = slot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
    EXPECT_EQ(dialog->frameGeometry().size(), dialogOuter);
    EXPECT_EQ(dialog->frameGeometry().topLeft(), QPoint(217, 130));  // 100 + 117, 80 + 50
    // An assertion rather than an expectation, because the next line reads element 0.
    ASSERT_EQ(dialog->positionsAtLoad.size(), 1u);
    EXPECT_EQ(dialog->positionsAtLoad[0], QPoint(217, 130));  // centred before Load

    // Hidden and shown again after the main window moved: same place, no new Load.
    EXPECT_EQ(slot.hide(), dialog);
    EXPECT_FALSE(dialog->isVisible());
    // The main window moves while the dialog is hidden, so a second centring would be visible as a
    // changed position.
    main.move(400, 300);
    EXPECT_EQ(slot.show(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->frameGeometry().topLeft(), QPoint(217, 130));
    EXPECT_EQ(dialog->positionsAtLoad.size(), 1u);
    EXPECT_EQ(made, 1);

    // Unloaded and shown: a new dialog, centred over the main window's new place.
    QPointer<ProbeDialog> old = dialog;
    // Unloading empties the slot and hides the dialog at once, but the object lives on until
    // deferred deletions run. That is why `old` can still be dereferenced before flushDeletes and
    // is null after it.
    slot.unload();
    EXPECT_FALSE(slot.isLoaded());
    EXPECT_FALSE(old->isVisible());
    flushDeletes();
    EXPECT_TRUE(old.isNull());
    ProbeDialog* fresh = slot.show();
    EXPECT_EQ(made, 2);
    // The main window now stands at (400, 300), which gives 400 + 117 and 300 + 50.
    EXPECT_EQ(fresh->frameGeometry().topLeft(), QPoint(517, 350));
}

TEST_F(Lifecycle, DialogWiderThanTheMainWindowOverhangsBothSides)
{
    // A difference of -235: the dialog's left edge is 117 left of the main window's.
    placeWithDifference(QPoint(300, 200), QSize(-235, 7));
    ProbeDialog* dialog = slot.show();
    // Halving toward zero gives 183 here; rounding down would give 182.
    EXPECT_EQ(dialog->frameGeometry().left(), 300 - 117);
    EXPECT_EQ(dialog->frameGeometry().top(), 200 + 3);
}

// Hiding an unloaded dialog goes through the whole load: the factory, the centring and onLoad.
// Only the appearance on screen is left out.
TEST_F(Lifecycle, HidingAnUnloadedDialogLoadsItHiddenAtThatMoment)
{
    placeWithDifference(QPoint(100, 80), QSize(235, 101));
    ProbeDialog* dialog = slot.hide();
    ASSERT_NE(dialog, nullptr);
    EXPECT_TRUE(slot.isLoaded());
    EXPECT_FALSE(dialog->isVisible());
    EXPECT_EQ(dialog->positionsAtLoad.size(), 1u);

    // Had the centring waited for the first visible showing, the dialog would now be at (117, 50).
    main.move(0, 0);
    EXPECT_EQ(slot.show(), dialog);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(dialog->frameGeometry().topLeft(), QPoint(217, 130));  // where the hide put it
    EXPECT_EQ(dialog->positionsAtLoad.size(), 1u);
}

TEST_F(Lifecycle, ShowingAVisibleDialogBringsItToTheFront)
{
    placeWithDifference(QPoint(100, 80), QSize(235, 101));
    ProbeDialog* dialog = slot.show();
    activate(dialog);
    // The main window is activated last, so the dialog can become active again only through the
    // show that follows.
    activate(&main);
    EXPECT_EQ(QApplication::activeWindow(), &main);

    EXPECT_EQ(slot.show(), dialog);
    ASSERT_TRUE(QTest::qWaitForWindowActive(dialog));
    EXPECT_EQ(made, 1);
    EXPECT_EQ(dialog->positionsAtLoad.size(), 1u);
}

// Closing the window by itself must clear the slot immediately, before the object is destroyed.
// Otherwise a show straight after the close would hand out a dialog that is about to be deleted.
TEST_F(Lifecycle, CloseBoxUnloadsAndTheSlotForgetsAtOnce)
{
    placeWithDifference(QPoint(100, 80), QSize(235, 101));
    QPointer<ProbeDialog> dialog = slot.show();
    EXPECT_TRUE(dialog->close());
    EXPECT_FALSE(slot.isLoaded());
    EXPECT_EQ(slot.form(), nullptr);
    flushDeletes();
    EXPECT_TRUE(dialog.isNull());

    // The same for a dialog that was hidden.
    QPointer<ProbeDialog> hidden = slot.hide();
    EXPECT_TRUE(hidden->close());
    EXPECT_FALSE(slot.isLoaded());
    flushDeletes();
    EXPECT_TRUE(hidden.isNull());
    // The first dialog came from show and the second from hide, which found the slot empty after
    // the close.
    EXPECT_EQ(made, 2);
}

// Unloading an empty slot must not call the factory merely to have something to unload.
TEST_F(Lifecycle, UnloadingWhatIsNotLoadedIsHarmless)
{
    slot.unload();
    EXPECT_FALSE(slot.isLoaded());
    EXPECT_EQ(made, 0);
}

// The slot's destructor deletes the dialog directly: the pointer is null right after the inner
// scope, with no flushDeletes in between.
TEST(DialogSlot, DiscardsItsDialogWithIt)
{
    QWidget main;
    QPointer<Form5> dialog;
    {
        DialogSlot<Form5> slot(&main, [&] { return new Form5(&main); });
        dialog = slot.show();
        EXPECT_FALSE(dialog.isNull());
    }
    EXPECT_TRUE(dialog.isNull());
}

// The main window is on the heap so that it can go before the slot. The slot has to notice that
// its dialog died with the parent, as its own destructor still runs at the end of the test.
TEST(DialogSlot, SurvivesItsMainWindow)
{
    auto* main = new QWidget;
    DialogSlot<Form5> slot(main, [&] { return new Form5(main); });
    slot.show();
    delete main;  // takes its child dialogs with it
    EXPECT_FALSE(slot.isLoaded());
}

// The window design every dialog shares, and the keys that must not close any of them.
struct Design {
    const char* name;
    std::function<Dialog*(QWidget*)> make;
    QString caption;
    QSize inner;
    bool toolWindow;
};

// GoogleTest finds this by argument-dependent lookup and prints the design's name in messages
// instead of the raw bytes of the struct.
void PrintTo(const Design& design, std::ostream* out)
{
    *out << design.name;
}

class EveryDialog : public ::testing::TestWithParam<Design> {};

TEST_P(EveryDialog, IsAFixedOwnedWindowWithACloseBoxOnly)
{
    const Design& design = GetParam();
    QWidget main;
    DialogSlot<Dialog> slot(&main, [&] { return design.make(&main); });
    Dialog* dialog = slot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));

    EXPECT_EQ(dialog->windowTitle(), design.caption);
    EXPECT_EQ(dialog->size(), design.inner);
    // Equal minimum, maximum and current sizes are what keep the window from being resized.
    EXPECT_EQ(dialog->minimumSize(), design.inner);
    EXPECT_EQ(dialog->maximumSize(), design.inner);
    EXPECT_EQ(dialog->parentWidget(), &main);  // owned: no taskbar entry of its own
    EXPECT_FALSE(dialog->isModal());
    const Qt::WindowFlags flags = dialog->windowFlags();
    // The type bits are compared as a whole because Qt::Tool contains the bits of Qt::Dialog;
    // testing for Qt::Dialog alone would accept a tool window too.
    EXPECT_EQ(flags & Qt::WindowType_Mask, design.toolWindow ? Qt::Tool : Qt::Dialog);
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowContextHelpButtonHint);

    // No dialog has a default or cancel button.
    for (QPushButton* button : dialog->findChildren<QPushButton*>()) {
        // Push buttons inside a QDialog are auto-default unless told otherwise, and Enter would
        // then click one of them.
        EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
        EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
    }
    activate(dialog);
    // Escape goes first to the focused widget, as it would from a real keyboard, and then to the
    // dialog itself. A plain QDialog closes on Escape, so both routes are tried.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : dialog,
                    Qt::Key_Escape);
    QTest::keyClick(dialog, Qt::Key_Escape);
    EXPECT_TRUE(dialog->isVisible());
    EXPECT_EQ(slot.form(), dialog);
}

// The factories in the table run long after the table is built, so what they pass to the forms has
// static storage and needs no capture.
docstore sharedStore;
std::array<std::uint8_t, 4> sharedMix{};

// The last argument turns each design's name into the test's suffix. GoogleTest accepts only
// letters, digits and underscores there, and the names must be unique.
INSTANTIATE_TEST_SUITE_P(
    Designs, EveryDialog,
    ::testing::Values(Design{"Form2", [](QWidget* p) { return new Form2(sharedStore, p); },
                             QStringLiteral("HEADの作成"), QSize(265, 205), false},
                      Design{"Form3", [](QWidget* p) { return new Form3(p); },
                             QStringLiteral("ヴァージョン情報"), QSize(194, 140), false},
                      Design{"Form4", [](QWidget* p) { return new Form4(p); },
                             QStringLiteral("Now Loading..."), QSize(265, 62), true},
                      Design{"Form5", [](QWidget* p) { return new Form5(p); },
                             QStringLiteral("Index"), QSize(330, 233), false},
                      Design{"Form6", [](QWidget* p) { return new Form6(sharedMix, p); },
                             QStringLiteral("Origenal Color"), QSize(238, 125), true}),
    [](const ::testing::TestParamInfo<Design>& info) { return std::string(info.param.name); });

}  // namespace
