// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include "app/picturestrip.h"
#include "view/layout.h"
#include "windowtest.h"

namespace redadar::test {
namespace {

constexpr int kWait = 5000;  // ms, for the window system to report a change

class DesktopTest : public WindowTest {
protected:
    void SetUp() override
    {
        WindowTest::SetUp();
        form->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    }
    static bool waitActive(QWidget* window)
    {
        return QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }, kWait);
    }
    // Keys go to whatever has the focus, as a keyboard's do.
    static void type(const char* text)
    {
        for (const char* c = text; *c; ++c)
            QTest::keyClick(QApplication::focusWidget(), *c);
    }
    QString mainText() const { return child<QPlainTextEdit>("Text1")->toPlainText(); }
};

TEST_F(DesktopTest, TheHeadEditorTakesTheKeyboardWheneverItIsShown)
{
    type("m");
    ASSERT_EQ(mainText(), QStringLiteral("m"));

    action("head")->trigger();
    dialogs::Form2* head = form->form2().form();
    ASSERT_TRUE(waitActive(head));
    EXPECT_EQ(QApplication::focusWidget(), head->findChild<QLineEdit*>(QStringLiteral("Text1")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    type("ab");
    EXPECT_EQ(head->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), QStringLiteral("ab"));

    // Behind the main window, the command brings it forward with the keyboard.
    form->activateWindow();
    ASSERT_TRUE(waitActive(form.get()));
    action("head")->trigger();
    ASSERT_TRUE(waitActive(head));
    type("c");
    EXPECT_EQ(head->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), QStringLiteral("abc"));

    // Hidden by Cancel and shown again: active once more, where the focus was left.
    QTest::mouseClick(head->findChild<QPushButton*>(QStringLiteral("Command2")), Qt::LeftButton);
    ASSERT_FALSE(head->isVisible());
    form->activateWindow();
    ASSERT_TRUE(waitActive(form.get()));
    action("shinki")->trigger();
    ASSERT_TRUE(waitActive(head));
    EXPECT_EQ(QApplication::focusWidget(),
              head->findChild<QPushButton*>(QStringLiteral("Command2")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);  // round to Text1
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    type("d");  // Tab selected the box's text, so this replaces it
    EXPECT_EQ(head->findChild<QLineEdit*>(QStringLiteral("Text2"))->text(), QStringLiteral("d"));
    EXPECT_EQ(mainText(), QStringLiteral("m"));
}

TEST_F(DesktopTest, TheMixerAndTheAboutBoxOpenActiveOnTheirDesignedControl)
{
    QTest::mouseClick(child<app::PictureStrip>("Image2"), Qt::LeftButton, {}, QPoint(100, 10));
    dialogs::Form6* mixer = form->form6().form();
    ASSERT_TRUE(waitActive(mixer));
    auto* red = mixer->findChild<QScrollBar*>(QStringLiteral("HScroll1"));
    EXPECT_EQ(QApplication::focusWidget(), red);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Right);
    EXPECT_EQ(red->value(), 1);

    action("version")->trigger();
    dialogs::Form3* about = form->form3().form();
    ASSERT_TRUE(waitActive(about));
    EXPECT_EQ(QApplication::focusWidget(),
              about->findChild<QPushButton*>(QStringLiteral("Command1")));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_FALSE(about->isVisible());
}

// A minimised window that is restored gets the resize notification that lays the
// page out again: the view shows the page from its top and, after a drag, the
// scroll bar's maximum fits the dragged view.
TEST_F(DesktopTest, RestoringFromMinimisedLaysThePageOutAgain)
{
    // An index of text lines, several screens tall.
    const QString path = tempPath(QStringLiteral("lines.fln"));
    QByteArray bytes =
        bookBytes({"<Redadar Document 1.0>", "<head>", "<title=\"Lines\">", "<wrote\"\">",
                   "<HMpages=\"0\">", "<HMindex=\"0\">", "<DATE=\"\">", "</head>", "<index>",
                   "<font color=\"#000000\" size=\"12\">"});
    for (int i = 0; i < 40; ++i)
        bytes += "0123456789 abcdefghij ";
    bytes += "\r\n" + bookBytes({"</font>", "</index>"});
    writeBytes(path, bytes);
    openBook(path);
    auto* bar = child<QScrollBar>("VScroll1");
    ASSERT_GT(bar->maximum(), 3);
    const QImage top = viewBand();
    bar->setValue(3);
    ASSERT_NE(viewBand(), top);

    // A drag to a taller view: the maximum stays the one of the shorter view.
    QWidget* area = form->centralWidget();
    auto send = [&](QEvent::Type type, int y, Qt::MouseButtons held) {
        const QPoint at(200, y);
        QMouseEvent event(type, at, area->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
        QApplication::sendEvent(area, &event);
    };
    send(QEvent::MouseButtonPress, 289, Qt::LeftButton);
    send(QEvent::MouseMove, 320, Qt::LeftButton);
    send(QEvent::MouseButtonRelease, 320, Qt::NoButton);
    const int stale = bar->maximum();
    const std::int64_t fitted = view::visual(store, form->measures()).scrollMax;
    ASSERT_NE(stale, fitted);

    QSignalSpy laidOut(form.get(), &app::Form1::laidOut);
    form->setWindowState(Qt::WindowMinimized);
    EXPECT_EQ(laidOut.count(), 0);
    form->setWindowState(Qt::WindowNoState);
    EXPECT_EQ(laidOut.count(), 1);
    EXPECT_EQ(bar->maximum(), fitted);
    EXPECT_EQ(viewBand().copy(0, 0, 401, top.height()), top);
}

}  // namespace
}  // namespace redadar::test
