// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QProcess>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <optional>

#include "app/form1.h"
#include "dialogs/form2.h"
#include "dialogs/form3.h"
#include "dialogs/form6.h"
#include "document/docstore.h"
#include "xdisplay.h"

using namespace Qt::Literals::StringLiterals;

// The middle click, X's paste gesture, sent for real into every text box of the main
// window, the dialogs and the file dialog: with no selection on the display it puts
// nothing in; with a selection that another client owns, the boxes that take input
// get its text and the read-only ones keep theirs.
namespace redadar::test {
namespace {

const QString kSelected = QStringLiteral("かなabc");

struct Box {
    const char* window;  // Form1 to Form6, or "file" for the file dialog
    const char* name;
    bool editable;
};

const Box kBoxes[] = {
    {"Form1", "Text1", true},  {"Form1", "Text2", false}, {"Form1", "Text3", false},
    {"Form1", "Text4", false}, {"Form2", "Text1", false}, {"Form2", "Text2", true},
    {"Form2", "Text3", true},  {"Form2", "Text4", true},  {"Form2", "Text5", true},
    {"Form2", "Text6", true},  {"Form3", "Text1", false}, {"Form6", "Text1", true},
    {"file", "fileNameEdit", true},
};

QString textOf(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    return qobject_cast<QPlainTextEdit*>(box)->toPlainText();
}

void clearText(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->clear();
    else
        qobject_cast<QPlainTextEdit*>(box)->clear();
}

// Counts the middle button's releases anywhere in the program.
class ReleaseWatch : public QObject {
public:
    int releases = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::MouseButtonRelease
            && static_cast<QMouseEvent*>(event)->button() == Qt::MiddleButton)
            ++releases;
        return false;
    }
};

class MiddleClick : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(x.isOpen());
        form = std::make_unique<app::Form1>(store);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        qApp->installEventFilter(&watch);
    }

    void TearDown() override
    {
        qApp->removeEventFilter(&watch);
        if (owner.state() != QProcess::NotRunning) {
            owner.closeWriteChannel();
            owner.waitForFinished(10000);
        }
    }

    // Another client takes the primary selection.
    void ownSelection(const QString& text)
    {
        owner.start(QStringLiteral(REDADAR_SELECTION_OWNER), {text});
        ASSERT_TRUE(owner.waitForReadyRead(20000));
        ASSERT_EQ(owner.readLine().trimmed(), QByteArray("owned"));
        const x11::Window mine = static_cast<x11::Window>(form->winId());
        const x11::Window holder = x.selectionOwner("PRIMARY");
        ASSERT_NE(holder, 0u);
        ASSERT_NE(holder, mine);
    }

    // Middle-clicks into the box, emptied first, and returns what it then holds.
    QString middleClick(QWidget* box)
    {
        clearText(box);
        box->window()->raise();
        box->window()->activateWindow();
        EXPECT_TRUE(QTest::qWaitFor(
            [box] { return QApplication::activeWindow() == box->window(); }, 5000));
        const int before = watch.releases;
        const QPoint at = box->mapToGlobal(box->rect().center());
        EXPECT_TRUE(x11::click(at, 2));
        // The release is handled, paste and all, in the same turn the filter sees it.
        EXPECT_TRUE(QTest::qWaitFor([&] { return watch.releases > before; }, 10000));
        return textOf(box);
    }

    // Opens the box's window and clicks; the file dialog is clicked while it is asked.
    void clickEach(const std::function<void(const Box&, const QString&)>& check)
    {
        for (const Box& box : kBoxes) {
            SCOPED_TRACE(std::string(box.window) + " " + box.name);
            const QString name = QString::fromLatin1(box.name);
            const std::string window = box.window;
            if (window == "file") {
                form->commonDialog().setAnswerer([&](QFileDialog& dialog) {
                    dialog.show();
                    EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
                    auto* edit = dialog.findChild<QLineEdit*>(name);
                    EXPECT_NE(edit, nullptr);
                    if (edit)
                        check(box, middleClick(edit));
                    return std::optional<QString>();
                });
                form->findChild<QAction*>(QStringLiteral("open"))->trigger();
                continue;
            }
            QWidget* host = form.get();
            if (window == "Form2")
                host = form->form2().show();
            else if (window == "Form3")
                host = form->form3().show();
            else if (window == "Form6")
                host = form->form6().show();
            ASSERT_TRUE(QTest::qWaitForWindowExposed(host));
            auto* widget = host->findChild<QWidget*>(name);
            ASSERT_NE(widget, nullptr);
            check(box, middleClick(widget));
            form->form2().unload();
            form->form3().unload();
            form->form6().unload();
        }
    }

    x11::Display x;
    docstore store;
    std::unique_ptr<app::Form1> form;
    ReleaseWatch watch;
    QProcess owner;
};

TEST_F(MiddleClick, WithNoSelectionOnTheDisplayPutsNothingIn)
{
    ASSERT_EQ(x.selectionOwner("PRIMARY"), 0u);
    clickEach([](const Box&, const QString& text) { EXPECT_EQ(text, QString()); });
}

TEST_F(MiddleClick, WithAnotherClientsSelectionPastesItIntoTheBoxesThatTakeInput)
{
    ownSelection(kSelected);
    clickEach([](const Box& box, const QString& text) {
        EXPECT_EQ(text, box.editable ? kSelected : QString());
    });
}

TEST_F(MiddleClick, WithAnEmptySelectionPutsNothingIn)
{
    ownSelection(QString());
    clickEach([](const Box&, const QString& text) { EXPECT_EQ(text, QString()); });
}

}  // namespace
}  // namespace redadar::test
