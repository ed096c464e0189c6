// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QClipboard>
#include <QInputMethodEvent>
#include <QPushButton>
#include <QSignalSpy>

#include <functional>

#include "dialogs/dialoglifecycle.h"
#include "dialogs/form2.h"
#include "dialogs/headfieldedit.h"
#include "document/docstore.h"
#include "tests/support/widgets.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar;
using namespace redadar::dialogs;
using namespace redadar::test;

namespace {

// The three ways text reaches a box.
void typeKeys(QLineEdit* box, const QString& text)
{
    typeText(box, text);
}

// The text travels through the application clipboard and Ctrl+V, so the box's own paste handling
// runs. Whatever the clipboard held before is overwritten.
void paste(QLineEdit* box, const QString& text)
{
    QApplication::clipboard()->setText(text);
    QTest::keyClick(box, Qt::Key_V, Qt::ControlModifier);
}

// An input method first shows text as a composition and then commits it. The first event carries
// the text as preedit, which QLineEdit keeps out of text(). The second has an empty preedit, which
// ends the composition, and a commit string, which is the real insertion.
void commitFromInputMethod(QLineEdit* box, const QString& text)
{
    QInputMethodEvent composing(text, {});
    QApplication::sendEvent(box, &composing);
    QInputMethodEvent commit;
    commit.setCommitString(text);
    QApplication::sendEvent(box, &commit);
}

// One way of entering text, with a name that SCOPED_TRACE prints so that a failure inside the loop
// tells which way broke.
struct Way {
    const char* name;
    std::function<void(QLineEdit*, const QString&)> enter;
};

const Way kWays[] = {
    {"typed", typeKeys}, {"pasted", paste}, {"input method", commitFromInputMethod}};

// The window is declared before the box because the box is constructed as its child. The window
// also owns the box, so there is no delete here.
struct HeadBox : ::testing::Test {
    QWidget window;
    HeadFieldEdit* box = new HeadFieldEdit(100, &window);

    void SetUp() override
    {
        // The window is shown and activated first, since a widget gets the keyboard focus only
        // while its window is active.
        window.show();
        activate(&window);
        box->setFocus();
    }
};

TEST_F(HeadBox, VariantsAreStoredAsTheCodePagesOwnCharacters)
{
    // The two strings correspond position by position: U+301C becomes U+FF5E, U+2212 becomes
    // U+FF0D, and so on through seven pairs.
    const QString typed = QString::fromUtf16(u"\u301C\u2212\u2016\u00A2\u00A3\u00AC\u2014");
    const QString held = QString::fromUtf16(u"\uFF5E\uFF0D\u2225\uFFE0\uFFE1\uFFE2\u2015");
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        box->clear();
        QSignalSpy refused(box, &HeadFieldEdit::refused);
        way.enter(box, QStringLiteral("a") + typed + QStringLiteral("b"));
        EXPECT_EQ(box->text(), QStringLiteral("a") + held + QStringLiteral("b"));
        // One character replaces one character, so the cursor ends behind the "b" at position 9. A
        // replacement that reset the text carelessly would show here.
        EXPECT_EQ(box->cursorPosition(), box->text().size());
        EXPECT_EQ(refused.count(), 0);
    }
}

TEST_F(HeadBox, WhatShiftJisCannotHoldIsRefusedWithACue)
{
    // The ordinary background is read before anything is refused, to compare with once the cue has
    // ended.
    const QColor plain = box->palette().color(QPalette::Base);
    for (const Way& way : kWays) {
        SCOPED_TRACE(way.name);
        box->load(QStringLiteral("ab"));
        // With the cursor between "a" and "b", an insertion at the wrong place would show in the
        // text.
        box->setCursorPosition(1);
        QSignalSpy refused(box, &HeadFieldEdit::refused);
        way.enter(box,
                  QString::fromUtf16(u"\u20AC"));  // the euro sign: in no form of the code page
        EXPECT_EQ(box->text(), QStringLiteral("ab"));
        // For the input method this also means that the composing event and the commit together
        // give one refusal, not two.
        EXPECT_EQ(refused.count(), 1);
        EXPECT_EQ(box->palette().color(QPalette::Base), HeadFieldEdit::RefusalCue);
        // The cue is brief: the box gets its own look back.
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->palette().color(QPalette::Base) == plain; },
                                    HeadFieldEdit::CueMilliseconds * 8));

        // Refused characters among good ones: the rest goes in, one cue for the lot.
        way.enter(box, QString::fromUtf16(u"x\u20ACy\u301C"));
        EXPECT_EQ(box->text(), QString::fromUtf16(u"axy\uFF5Eb"));
        EXPECT_EQ(refused.count(), 2);
        EXPECT_TRUE(QTest::qWaitFor([&] { return box->palette().color(QPalette::Base) == plain; },
                                    HeadFieldEdit::CueMilliseconds * 8));
    }
    // Shift JIS does have "<", yet the box refuses it as well.
    QSignalSpy refused(box, &HeadFieldEdit::refused);
    QTest::keyClicks(box, u"<"_s);
    EXPECT_EQ(refused.count(), 1);
}

// Follows a converted character from the box through the OK button into the store, which the form
// receives by reference.
TEST(HeadEditorVariants, OkStoresTheHeldForm)
{
    QWidget main;
    placeMainWindow(main, QRect(50, 40, 640, 480));
    docstore store;
    DialogSlot<Form2> slot{&main, [&] { return new Form2(store, &main); }};
    Form2* form = slot.show();
    auto* title = form->findChild<QLineEdit*>(QStringLiteral("Text2"));
    // Stops the test here if the box is missing, before the pointer is used.
    ASSERT_NE(title, nullptr);
    title->setFocus();
    commitFromInputMethod(title, QString::fromUtf16(u"10\u301C20"));
    QTest::mouseClick(form->findChild<QPushButton*>(QStringLiteral("Command1")), Qt::LeftButton);
    EXPECT_EQ(store.htitle, u"10\uFF5E20");
    // Pending deferred deletions are carried out while the store and the main window still exist.
    flushDeletes();
}

}  // namespace
