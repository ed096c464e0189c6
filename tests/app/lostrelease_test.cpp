// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QApplication>
#include <QDialog>
#include <QDrag>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QStringList>
#include <QTest>
#include <QTextCursor>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/form1.h"
#include "document/docstore.h"
#include "tests/support/print.h"
#include "xdisplay.h"

// A selection dragged out of the notes box scrolls the box on a timer, which goes on
// sending moves with the left button held until the release comes. When a modal window
// comes up while the button is down, the release goes to a window it blocks and the box
// never sees it. The timer's moves must not go on as if the button were held: past the
// drag distance they would start a drag of the text, which holds the pointer until a
// release that came already, and the readout would stop answering moves over the view.
namespace redadar::test {
namespace {

using namespace Qt::StringLiterals;

bool moveTo(QPoint global)
{
    return x11::xdotool({u"mousemove"_s, u"--sync"_s, QString::number(global.x()),
                         QString::number(global.y())});
}

TEST(LostRelease, AReleaseAModalWindowTookStartsNoDragOfTheNotes)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    docstore store;
    app::Form1 form(store);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    form.activateWindow();

    auto* notes = form.findChild<QPlainTextEdit*>(QStringLiteral("Text1"));
    auto* readout = form.findChild<QLineEdit*>(QStringLiteral("Text3"));
    QWidget* view = form.findChild<QWidget*>(QStringLiteral("Picture1"));
    ASSERT_TRUE(notes && readout && view);
    QWidget* box = notes->viewport();
    notes->setPlainText(QStringLiteral("あいうえお かきくけこ さしすせそ たちつてと なにぬねの"));
    notes->selectAll();

    // A press on the first selected character, then a move just past the box's left
    // edge, short of the drag distance: the box scrolls on its timer, no drag yet.
    const QRect first = notes->cursorRect(QTextCursor(notes->document()));
    const QPoint press(first.x() + 3, first.center().y());
    const QPoint out(-2, press.y());
    ASSERT_LT(press.x() - out.x(), QApplication::startDragDistance());

    // A drag waits for its release in an event loop of its own: it is looked for on a
    // timer from the press on, and the readout is asked from timers too.
    bool dragged = false;
    QTimer watch;
    QObject::connect(&watch, &QTimer::timeout, [&] {
        dragged = dragged || notes->findChild<QDrag*>() != nullptr;
    });
    watch.start(20);

    ASSERT_TRUE(moveTo(box->mapToGlobal(press)));
    ASSERT_TRUE(x11::xdotool({u"mousedown"_s, u"1"_s}));
    ASSERT_TRUE(QTest::qWaitFor([] { return QGuiApplication::mouseButtons() == Qt::LeftButton; }));
    ASSERT_TRUE(moveTo(box->mapToGlobal(out)));
    QTest::qWait(150);
    // A question comes up over the window while the button is held: the release goes
    // to a window it blocks, and the box never sees it.
    QDialog question(&form);
    question.setModal(true);
    question.setGeometry(QRect(form.geometry().bottomLeft() + QPoint(0, 40), QSize(120, 60)));
    question.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&question));
    ASSERT_TRUE(x11::xdotool({u"mouseup"_s, u"1"_s}));
    QTest::qWait(150);
    question.hide();
    // The hand goes on, well past the drag distance, while the box's timer (every
    // 100 ms) has its turns.
    ASSERT_TRUE(moveTo(box->mapToGlobal(press + QPoint(60, 20))));

    QStringList readouts;
    QTimer::singleShot(600, [&] {
        for (const QPoint at : {QPoint(50, 60), QPoint(70, 60)}) {
            moveTo(view->mapToGlobal(at));
            QTest::qWait(300);
            readouts << readout->text();
        }
    });
    // A drag still going on by then is ended, so that the test goes on.
    QTimer::singleShot(2000, [&] {
        if (notes->findChild<QDrag*>() != nullptr)
            x11::xdotool({u"key"_s, u"Escape"_s});
    });
    QTest::qWait(2500);
    watch.stop();

    EXPECT_FALSE(dragged);
    EXPECT_EQ(readouts,
              QStringList({QStringLiteral("X= 48   Y= 58"), QStringLiteral("X= 68   Y= 58")}));
    EXPECT_EQ(QGuiApplication::mouseButtons(), Qt::NoButton);
}

}  // namespace
}  // namespace redadar::test
