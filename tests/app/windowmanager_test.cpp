// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextLayout>
#include <QTimer>

#include <gtest/gtest.h>

#include <signal.h>
#include <sys/types.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "app/form1.h"
#include "app/picturestrip.h"
#include "dialogs/dialoglifecycle.h"
#include "document/docstore.h"
#include "tests/support/print.h"
#include "tests/support/testfiles.h"
#include "xdisplay.h"

using namespace Qt::Literals::StringLiterals;

// The program's windows under the window manager named in REDADAR_WM (none when it is
// not set): what they paint while a book is read, which window is active after a
// dialog, where the file dialogs open, and what the window manager is told.
namespace redadar::test {
namespace {

using x11::Window;

class WindowManager : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(x.isOpen());
        wm = qEnvironmentVariable("REDADAR_WM");
        ASSERT_EQ(x.hasWindowManager(), !wm.isEmpty());
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
        mainWindow = static_cast<Window>(form.winId());
        if (!wm.isEmpty()) {
            ASSERT_TRUE(x11::waitFor([&] { return !x.frameExtents(mainWindow).isNull(); }));
        }
        ASSERT_TRUE(activateMain());
    }

    // Back to the main window as a user would: under a window manager through it, else
    // directly.
    bool activateMain()
    {
        if (!wm.isEmpty())
            x11::xdotool({u"windowactivate"_s, QString::number(mainWindow)});
        else
            form.activateWindow();
        return mainIsActive();
    }

    bool mainIsActive()
    {
        return x11::waitFor([&] {
            return QApplication::activeWindow() == &form && x.activeWindow() == mainWindow;
        });
    }

    // Runs the steps one after the other from a timer, inside whatever modal loop the
    // program is in; each step returns whether it is done. Returns at once. A step not
    // done in time fails the test, and the modal dialogs are closed so that it ends.
    void script(std::vector<std::function<bool()>> steps)
    {
        auto* timer = new QTimer(&form);
        auto next = std::make_shared<std::size_t>(0);
        // At the end no modal dialog is left.
        steps.emplace_back([] { return QApplication::activeModalWidget() == nullptr; });
        auto since = std::make_shared<QElapsedTimer>();
        since->start();
        QObject::connect(timer, &QTimer::timeout, timer, [timer, next, since, steps] {
            if (*next < steps.size() && steps[*next]()) {
                ++*next;
                since->start();
            } else if (*next < steps.size() && since->elapsed() > 20000) {
                ADD_FAILURE() << "step " << *next << " could not be taken";
                *next = steps.size();
                while (QWidget* modal = QApplication::activeModalWidget())
                    modal->close();
            }
            if (*next == steps.size())
                timer->deleteLater();
        });
        timer->start(50);
    }

    // A step: once the modal dialog is the active window, the action runs on it.
    std::function<bool()> onModal(const std::function<bool(QWidget*)>& is,
                                  const std::function<void(QWidget*)>& act)
    {
        return [this, is, act] {
            QWidget* modal = QApplication::activeModalWidget();
            if (!modal || !modal->isVisible() || !is(modal) || QApplication::activeWindow() != modal)
                return false;
            // Active, and where the program thinks it is (clicks are aimed from that).
            const auto window = static_cast<Window>(modal->winId());
            if (x.activeWindow() != window || x.clientRect(window) != modal->geometry())
                return false;
            act(modal);
            return true;
        };
    }

    static bool isFileDialog(QWidget* w) { return qobject_cast<QFileDialog*>(w) != nullptr; }
    static bool isQuestion(QWidget* w) { return qobject_cast<QMessageBox*>(w) != nullptr; }

    static void typePath(const QString& path)
    {
        x11::xdotool({u"type"_s, u"--delay"_s, u"20"_s, path});
        x11::xdotool({u"key"_s, u"Return"_s});
    }

    static void click(QWidget* widget, QPoint at)
    {
        EXPECT_TRUE(x11::click(widget->mapToGlobal(at)));
    }

    template <class T>
    T* child(QWidget* in, const char* name)
    {
        return in->findChild<T*>(QLatin1String(name));
    }

    x11::Display x;
    QString wm;
    docstore store;
    app::Form1 form{store};
    Window mainWindow = 0;
};

// The loading window shows its caption and bar from the moment it is shown, while the
// read holds the program, and it leaves the activation with the main window: also when
// the window manager is slow to map it (held up for a while, as a busy one is).
TEST_F(WindowManager, TheLoadingWindowIsPaintedBeforeTheReadAndTakesNoFocus)
{
    struct Case {
        const char* what;
        int heldUpMs;  // stopped for this long as the window shows
    };
    // (An X server held up instead holds up the program too, at its first round trip.)
    const pid_t heldUp = qEnvironmentVariableIntValue("REDADAR_WM_PID");
    std::vector<Case> cases = {{"a prompt window manager, or none", 0}};
    if (heldUp > 0)
        cases.push_back({"the window manager held up for 600 ms", 600});
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        form.commonDialog().setAnswerer(
            [](QFileDialog&) -> std::optional<QString> { return samplePath("sample.fln"); });
        QImage seen;
        Window loadingWindow = 0;
        Window activeDuringRead = 0;
        QRect caption, bar;
        QColor background;
        std::thread resume;
        form.setReadHold([&] {
            QWidget* loading = form.form4().form();
            ASSERT_NE(loading, nullptr);
            loadingWindow = static_cast<Window>(loading->winId());
            caption = child<QWidget>(loading, "Label1")->geometry();
            bar = child<QWidget>(loading, "Shape2")->geometry();
            background = loading->palette().color(QPalette::Window);
            // The program handles no event here, as in a real read: whatever reaches the
            // screen was sent before it. The window manager goes on meanwhile.
            const auto until = std::chrono::steady_clock::now() + std::chrono::milliseconds(1500);
            do {
                std::this_thread::sleep_for(std::chrono::milliseconds(50));
                seen = x.image(loadingWindow);
            } while (std::chrono::steady_clock::now() < until
                     && (seen.isNull() || seen.pixelColor(bar.center()) != QColor(0, 0, 255)));
            activeDuringRead = x.activeWindow();
        });
        if (c.heldUpMs > 0) {
            ASSERT_EQ(::kill(heldUp, SIGSTOP), 0);
            resume = std::thread([&] {
                std::this_thread::sleep_for(std::chrono::milliseconds(c.heldUpMs));
                ::kill(heldUp, SIGCONT);
            });
        }
        form.findChild<QAction*>(QStringLiteral("open"))->trigger();
        if (resume.joinable())
            resume.join();

        ASSERT_FALSE(seen.isNull());
        EXPECT_EQ(seen.pixelColor(bar.center()), QColor(0, 0, 255)) << "the bar";
        // The caption: mostly the window's background, with the darker strokes of its text.
        int plain = 0, dark = 0;
        for (int y = caption.top(); y <= caption.bottom(); ++y)
            for (int x0 = caption.left(); x0 <= caption.right(); ++x0) {
                const QColor pixel = seen.pixelColor(x0, y);
                plain += pixel == background;
                dark += pixel.lightness() < 100;
            }
        EXPECT_GT(plain, caption.width() * caption.height() / 2) << "the caption's background";
        EXPECT_GT(dark, 20) << "the caption's text";
        EXPECT_NE(activeDuringRead, loadingWindow);
        EXPECT_TRUE(mainIsActive());
    }
}

// Every dialog and the loading window ask the window manager to leave them out of
// its taskbar.
TEST_F(WindowManager, DialogsHaveNoTaskbarEntry)
{
    auto action = [&](const char* name) {
        form.findChild<QAction*>(QLatin1String(name))->trigger();
    };
    struct Case {
        const char* caption;
        std::function<QWidget*()> open;
    };
    const std::vector<Case> cases = {
        {"HEADの作成",
         [&]() -> QWidget* {
             action("head");
             return form.form2().form();
         }},
        {"ヴァージョン情報",
         [&]() -> QWidget* {
             action("version");
             return form.form3().form();
         }},
        {"Index",
         [&]() -> QWidget* {
             action("index");
             return form.form5().form();
         }},
        {"Origenal Color",
         [&]() -> QWidget* {
             QTest::mouseClick(child<app::PictureStrip>(&form, "Image2"), Qt::LeftButton, {},
                               QPoint(100, 10));
             return form.form6().form();
         }},
        {"Now Loading...", [&]() -> QWidget* { return form.form4().show(); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        QWidget* dialog = c.open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        const Window window = static_cast<Window>(dialog->winId());
        auto skipsTaskbar = [&] {
            const std::vector<QString> states = x.atomNames(window, "_NET_WM_STATE");
            return std::count(states.begin(), states.end(),
                              QLatin1String("_NET_WM_STATE_SKIP_TASKBAR"))
                > 0;
        };
        EXPECT_TRUE(x11::waitFor(skipsTaskbar, 3000));
        // Shown again after hiding: the window manager drops the state of a withdrawn
        // window, so it is asked for at every showing.
        dialog->hide();
        QTest::qWait(200);
        dialog->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        EXPECT_TRUE(x11::waitFor(skipsTaskbar, 3000));
    }
    // The main window keeps its entry.
    const std::vector<QString> states = x.atomNames(mainWindow, "_NET_WM_STATE");
    EXPECT_EQ(std::count(states.begin(), states.end(), QLatin1String("_NET_WM_STATE_SKIP_TASKBAR")),
              0);
}

// Save As onto an existing book, the replace question, はい: the main window is active
// again each time and takes the keys.
TEST_F(WindowManager, FocusComesBackAfterTheReplaceQuestion)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("book.fln"));
    {
        QFile existing(path);
        ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    }
    form.openFile(samplePath("sample.fln"));
    ASSERT_TRUE(mainIsActive());
    auto* text = child<QPlainTextEdit>(&form, "Text1");
    for (int round = 0; round < 5; ++round) {
        SCOPED_TRACE(round);
        script({onModal(isFileDialog, [&](QWidget*) { typePath(path); }),
                onModal(isQuestion, [&](QWidget* question) {
                    for (auto* button : question->findChildren<QAbstractButton*>())
                        if (button->text() == QStringLiteral("はい"))
                            click(button, button->rect().center());
                })});
        form.flnsave(0);
        EXPECT_GT(QFileInfo(path).size(), 0);
        EXPECT_TRUE(mainIsActive()) << x.activeWindow() << " " << mainWindow;
        const QString before = text->toPlainText();
        x11::xdotool({u"type"_s, u"k"_s});
        EXPECT_TRUE(x11::waitFor([&] { return text->toPlainText() == before + u"k"_s; }, 3000));
        QFile::resize(path, 0);
    }
}

// A full path typed into the open dialog and Enter: the completion popup goes with the
// dialog, and the next click reaches the arrow strip.
TEST_F(WindowManager, NoPopupOutlivesTheOpenDialog)
{
    script({onModal(isFileDialog, [&](QWidget*) { typePath(samplePath("sample.fln")); })});
    form.flnopen();
    auto* pageNumber = child<QLineEdit>(&form, "Text4");
    ASSERT_EQ(pageNumber->text(), QString());
    EXPECT_EQ(QApplication::activePopupWidget(), nullptr);
    QWidget* arrows = child<QWidget>(&form, "Image3");
    click(arrows, QPoint(arrows->width() - 4, arrows->height() / 2));
    EXPECT_TRUE(x11::waitFor([&] { return pageNumber->text() == QStringLiteral("- 1 -"); }, 3000))
        << pageNumber->text().toStdString();
}

// Each file dialog, the same one shown again or a new one, opens where the first did:
// on the screen, and where the program thinks it is.
TEST_F(WindowManager, EveryFileDialogOpensWhereTheFirstDid)
{
    std::vector<QRect> seen;
    std::vector<QRect> thought;
    form.commonDialog().setAnswerer([&](QFileDialog& dialog) -> std::optional<QString> {
        dialog.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        const auto window = static_cast<Window>(dialog.winId());
        // Under a window manager the frame comes a moment after the window is mapped.
        if (!wm.isEmpty()) {
            EXPECT_TRUE(x11::waitFor([&] { return !x.frameExtents(window).isNull(); }, 3000));
        }
        x11::waitFor([&] { return x.clientRect(window) == dialog.geometry(); }, 1000);
        seen.push_back(x.clientRect(window));
        thought.push_back(dialog.geometry());
        return std::nullopt;
    });
    auto& dialogs = form.commonDialog();
    for (int i = 0; i < 4; ++i) {
        if (i % 2)
            dialogs.showSave(&form);
        else
            dialogs.showOpen(&form);
    }
    ASSERT_EQ(seen.size(), 4u);
    // Over the main window, as the first is placed.
    EXPECT_TRUE(x.clientRect(mainWindow).intersects(seen[0]));
    for (std::size_t i = 1; i < seen.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(seen[i], seen[0]);
        EXPECT_EQ(thought[i], seen[i]);
    }
}

// The about text's three lines show as three: none wraps in its box.
TEST_F(WindowManager, TheAboutTextShowsItsThreeLines)
{
    form.findChild<QAction*>(QStringLiteral("version"))->trigger();
    QWidget* about = form.form3().form();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(about));
    auto* text = child<QPlainTextEdit>(about, "Text1");
    const QTextDocument* document = text->document();
    ASSERT_EQ(document->blockCount(), 3);
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        SCOPED_TRACE(block.text().toStdString());
        EXPECT_EQ(block.layout()->lineCount(), 1);
    }
    // The three lines lie inside the box's visible part.
    const QPoint lastBottom = text->viewport()->mapTo(
        text, QPoint(0, int(text->cursorRect(QTextCursor(document->lastBlock())).bottom())));
    EXPECT_LE(lastBottom.y(), text->height());
}

}  // namespace
}  // namespace redadar::test
