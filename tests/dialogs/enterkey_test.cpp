// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalSpy>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>

#include "dialogs/dialoglifecycle.h"
#include "dialogs/form2.h"
#include "dialogs/form3.h"
#include "dialogs/form6.h"
#include "document/docstore.h"
#include "tests/support/widgets.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar;
using namespace redadar::dialogs;
using namespace redadar::test;

namespace {

// What became of the dialog after the key.
enum class After { Visible, Hidden, Unloaded };

// One dialog of the three that have command buttons, shown over a stand-in main window.
struct Shown {
    // Members are destroyed in reverse order, so the slots below go before the main window, the
    // store and the mixed colour that their forms are built on. Keep these three declared first.
    QWidget main;
    docstore store;
    std::array<std::uint8_t, 4> mixrgb{};
    // The factories capture this, so a Shown must stay at the address where it was made; it cannot
    // be copied or moved with its slots still pointing home.
    DialogSlot<Form2> head{&main, [this] { return new Form2(store, &main); }};
    DialogSlot<Form3> about{&main, [this] { return new Form3(&main); }};
    DialogSlot<Form6> mixer{&main, [this] { return new Form6(mixrgb, &main); }};
    // Set by the test after showing; it turns null by itself once the dialog is deleted.
    QPointer<Dialog> form;

    // Asks the slots before touching form, which is null once an unloaded dialog has been deleted.
    // Unloaded means that no slot holds a dialog, so the answer is about one dialog only while a
    // single one was shown in this Shown.
    After after() const
    {
        if (!head.isLoaded() && !about.isLoaded() && !mixer.isLoaded())
            return After::Unloaded;
        return form->isVisible() ? After::Visible : After::Hidden;
    }
};

struct EnterCase {
    const char* dialog;
    const char* control;  // focused when the key comes
    bool pressesButton;
    After after;
};

// Buttons press on Enter and do what a click does; text boxes take no action from it.
const EnterCase kCases[] = {
    {"about", "Command1", true, After::Hidden},  {"about", "Text1", false, After::Visible},
    {"head", "Command1", true, After::Unloaded}, {"head", "Command2", true, After::Hidden},
    {"head", "Text1", false, After::Visible},    {"head", "Text2", false, After::Visible},
    {"mixer", "Command1", true, After::Visible}, {"mixer", "Text1", false, After::Visible},
};

// A name other than about and head falls through to the mixer, so a misspelt case would quietly
// test that dialog.
Dialog* showDialog(Shown& shown, const QString& which)
{
    if (which == u"about"_s)
        return shown.about.show();
    if (which == u"head"_s)
        return shown.head.show();
    return shown.mixer.show();
}

TEST(EnterKey, PressesTheFocusedButtonOnlyAndNothingIsADefaultButton)
{
    // Qt reports the main Return key and the keypad's Enter as different keys, the latter with a
    // modifier, so each case runs with both.
    const std::array<std::pair<Qt::Key, Qt::KeyboardModifiers>, 2> keys{
        {{Qt::Key_Return, Qt::NoModifier}, {Qt::Key_Enter, Qt::KeypadModifier}}};
    for (const EnterCase& c : kCases) {
        for (const auto& [key, modifiers] : keys) {
            SCOPED_TRACE(std::string(c.dialog) + " " + c.control
                         + (key == Qt::Key_Enter ? " keypad" : ""));
            // A fresh set for each key: one press may hide or unload the dialog or store a new
            // head, which must not carry over.
            auto shown = std::make_unique<Shown>();
            placeMainWindow(shown->main, QRect(100, 100, 600, 400));
            shown->form = showDialog(*shown, QString::fromLatin1(c.dialog));
            activate(shown->form);
            auto* control = child<QWidget>(shown->form, c.control);
            control->setFocus();
            // Without the focus the counts below would say nothing about a focused control, so the
            // case ends here.
            ASSERT_EQ(QApplication::focusWidget(), control);

            // The buttons' names, since a pressed OK may delete the dialog.
            std::vector<std::pair<QString, std::unique_ptr<QSignalSpy>>> clicks;
            for (QPushButton* button : shown->form->findChildren<QPushButton*>()) {
                EXPECT_FALSE(button->isDefault()) << button->objectName().toStdString();
                EXPECT_FALSE(button->autoDefault()) << button->objectName().toStdString();
                clicks.emplace_back(button->objectName(),
                                    std::make_unique<QSignalSpy>(button, &QPushButton::clicked));
            }
            // Stays empty for a button; it is compared below only where the control is a line
            // edit.
            const QString beforeText = qobject_cast<QLineEdit*>(control)
                ? qobject_cast<QLineEdit*>(control)->text()
                : QString();

            QTest::keyClick(control, key, modifiers);
            // Carries out pending deletions, so after() sees the final state. From here on control
            // may dangle; it is used again only where the dialog is expected to be still visible.
            flushDeletes();

            for (const auto& [name, spy] : clicks) {
                // For a text box this is false for every button, so no button may fire. With
                // Command1 focused in head, Command1 counts 1 and Command2 counts 0.
                const bool focused = c.pressesButton && name == QLatin1String(c.control);
                EXPECT_EQ(spy->count(), focused ? 1 : 0) << name.toStdString();
            }
            EXPECT_EQ(shown->after(), c.after);
            if (c.after == After::Visible) {
                if (auto* box = qobject_cast<QLineEdit*>(control)) {
                    EXPECT_EQ(box->text(), beforeText);
                }
            }
        }
    }
}

TEST(EnterKey, EscapeStillDoesNothing)
{
    // One Shown serves all three here, since Escape leaves each dialog open and nothing is stored.
    Shown shown;
    placeMainWindow(shown.main, QRect(100, 100, 600, 400));
    for (const char* which : {"about", "head", "mixer"}) {
        shown.form = showDialog(shown, QString::fromLatin1(which));
        activate(shown.form);
        // Sent to whatever has the focus; a key that widget does not accept passes up to the
        // dialog.
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Escape);
        EXPECT_TRUE(shown.form->isVisible()) << which;
    }
}

}  // namespace
