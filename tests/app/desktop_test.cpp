// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QProcess>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>

#include "app/form1.h"
#include "app/picturestrip.h"
#include "dialogs/dialoglifecycle.h"
#include "document/docstore.h"
#include "xdisplay.h"

using namespace Qt::Literals::StringLiterals;

// The program on a real X display, run once with no window manager and once under
// openbox: what a window manager reads from its windows, which window is active,
// and where real key presses go.
namespace redadar::test {
namespace {

using x11::Window;

const QPoint kDesignCorner(573, 112);  // 8595 and 1680 twips

class Desktop : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
        ASSERT_TRUE(x.isOpen());
        managed = x.hasWindowManager();
        // The suite runs twice; each run must have the desktop it was started for.
        ASSERT_EQ(managed, qEnvironmentVariableIsSet("REDADAR_EXPECT_WM"));
    }

    // A window manager frames a window some time after it is mapped.
    void waitForFrame(Window window)
    {
        if (managed) {
            ASSERT_TRUE(x11::waitFor([&] { return !x.frameExtents(window).isNull(); }));
        }
    }

    // The hints of a fixed-size window whose title bar has a close box and nothing else.
    void expectCloseBoxOnly(Window window, QSize size, const char* caption)
    {
        SCOPED_TRACE(caption);
        const std::optional<x11::MotifHints> motif = x.motifHints(window);
        ASSERT_TRUE(motif.has_value());
        EXPECT_FALSE(motif->decorations & x11::kDecorAll);
        EXPECT_TRUE(motif->decorations & x11::kDecorTitle);
        EXPECT_FALSE(motif->decorations & (x11::kDecorMinimize | x11::kDecorMaximize));
        EXPECT_TRUE(motif->functions & x11::kFuncClose);
        EXPECT_TRUE(motif->functions & x11::kFuncMove);
        EXPECT_FALSE(motif->functions & (x11::kFuncMinimize | x11::kFuncMaximize));
        const x11::SizeHints hints = x.sizeHints(window);
        EXPECT_EQ(hints.minimum, std::optional<QSize>(size));
        EXPECT_EQ(hints.maximum, std::optional<QSize>(size));
        if (managed) {
            const std::vector<QString> allowed = x.atomNames(window, "_NET_WM_ALLOWED_ACTIONS");
            auto has = [&](const char* name) {
                return std::count(allowed.begin(), allowed.end(), QLatin1String(name)) > 0;
            };
            EXPECT_TRUE(has("_NET_WM_ACTION_CLOSE"));
            EXPECT_FALSE(has("_NET_WM_ACTION_RESIZE"));
            EXPECT_FALSE(has("_NET_WM_ACTION_MAXIMIZE_HORZ"));
            EXPECT_FALSE(has("_NET_WM_ACTION_MAXIMIZE_VERT"));
        }
    }

    static void click(QPoint onScreen) { ASSERT_TRUE(x11::click(onScreen)); }

    x11::Display x;
    bool managed = false;
};

// The installed program itself, driven by the pointer and the keyboard.
TEST_F(Desktop, TheProgramsWindowsAreCaptionedAndPlacedAsDesigned)
{
    // Where the menu bar puts its entries, from a window built the same way.
    docstore probeStore;
    app::Form1 probe(probeStore);
    QMenuBar* probeBar = probe.menuBar();
    probeBar->resize(probe.centralWidget()->width(), probeBar->sizeHint().height());
    const QRect indexEntry =
        probeBar->actionGeometry(probe.findChild<QAction*>(QStringLiteral("index")));
    const QRect helpEntry =
        probeBar->actionGeometry(probe.findChild<QMenu*>(QStringLiteral("help"))->menuAction());

    QProcess program;
    program.setProgram(QStringLiteral(REDADAR_BINARY));
    program.setProcessChannelMode(QProcess::ForwardedChannels);
    program.start();
    ASSERT_TRUE(program.waitForStarted(20000));
    const auto pid = static_cast<std::uint32_t>(program.processId());
    auto programWindow = [&](const QString& caption) -> std::optional<Window> {
        for (Window w : x.clients())
            if (x.pid(w) == pid && x.title(w) == caption)
                return w;
        return std::nullopt;
    };
    auto waitWindow = [&](const QString& caption) {
        std::optional<Window> found;
        // A sanitized build on a loaded machine can take a while to start.
        x11::waitFor([&] { return (found = programWindow(caption)).has_value(); }, 30000);
        return found;
    };

    const std::optional<Window> main = waitWindow(QStringLiteral("Redadar Doravi"));
    ASSERT_TRUE(main.has_value());
    waitForFrame(*main);
    // The outer corner at the design place: the frame's under a window manager, the
    // window's own without one.
    EXPECT_TRUE(x11::waitFor([&] { return x.frameRect(*main).topLeft() == kDesignCorner; }))
        << x.frameRect(*main).x() << ", " << x.frameRect(*main).y();
    const QRect client = x.clientRect(*main);
    expectCloseBoxOnly(*main, client.size(), "main window");
    const QPoint area = client.topLeft() + QPoint(0, client.height() - 392);

    struct Opening {
        QString caption;
        std::function<void()> open;
    };
    const std::vector<Opening> openings = {
        {QStringLiteral("HEADの作成"), [&] { click(area + QPoint(10, 10)); }},  // New
        {QStringLiteral("Origenal Color"),
         [&] { click(area + QPoint(200, 10)); }},  // formatting strip
        {QStringLiteral("Index"), [&] { click(client.topLeft() + indexEntry.center()); }},
        {QStringLiteral("ヴァージョン情報"),
         [&] {
             click(client.topLeft() + helpEntry.center());
             // The last entry of the open menu, chosen by the keyboard.
             ASSERT_TRUE(x11::waitFor([&] { return x.popupShown(); }));
             x11::xdotool({u"key"_s, u"--delay"_s, u"100"_s, u"Up"_s, u"Return"_s});
         }},
    };
    std::set<Window> seen{*main};
    for (const Opening& opening : openings) {
        SCOPED_TRACE(opening.caption.toStdString());
        opening.open();
        const std::optional<Window> dialog = waitWindow(opening.caption);
        ASSERT_TRUE(dialog.has_value());
        seen.insert(*dialog);
        EXPECT_TRUE(x11::waitFor([&] { return x.activeWindow() == *dialog; }));
    }
    // Every window of the program carries its caption alone.
    for (Window w : x.clients())
        if (x.pid(w) == pid) {
            EXPECT_TRUE(seen.count(w)) << x.title(w).toStdString();
        }

    program.kill();
    program.waitForFinished(20000);
}

// Showing a dialog makes it the active window with its designed control focused, so
// real key presses reach that control; the loading window leaves the activation alone.
TEST_F(Desktop, DialogsOpenActiveOnTheirDesignedControl)
{
    docstore store;
    app::Form1 form(store);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const Window mainWindow = static_cast<Window>(form.winId());
    waitForFrame(mainWindow);
    EXPECT_TRUE(x11::waitFor([&] { return form.frameGeometry().topLeft() == kDesignCorner; }));
    // Back to the main window as a user would: under a window manager through it (a
    // program's own request may lose against focus-stealing prevention), else directly.
    auto activateMain = [&] {
        if (managed)
            x11::xdotool({u"windowactivate"_s, QString::number(mainWindow)});
        else
            form.activateWindow();
        return x11::waitFor([&] {
            return QApplication::activeWindow() == &form && x.activeWindow() == mainWindow;
        });
    };
    ASSERT_TRUE(activateMain());

    auto action = [&](const char* name) {
        form.findChild<QAction*>(QString::fromLatin1(name))->trigger();
    };
    auto in = [](QWidget* window, const char* name) {
        return window->findChild<QWidget*>(QString::fromLatin1(name));
    };
    struct Case {
        const char* caption;
        std::function<dialogs::Dialog*()> open;
        const char* focused;  // nullptr: the window has no controls
        const char* windowType;
        QStringList keys;                     // for xdotool
        std::function<bool(QWidget*)> typed;  // what the keys did
    };
    const std::vector<Case> cases = {
        {"HEADの作成",
         [&] {
             action("head");
             return form.form2().form();
         },
         "Text1",
         "_NET_WM_WINDOW_TYPE_DIALOG",
         {u"key"_s, u"Tab"_s, u"type"_s, u"ab"_s},
         [&](QWidget* d) { return qobject_cast<QLineEdit*>(in(d, "Text2"))->text() == u"ab"_s; }},
        {"Origenal Color",
         [&] {
             QTest::mouseClick(form.findChild<app::PictureStrip*>(QStringLiteral("Image2")),
                               Qt::LeftButton, {}, QPoint(100, 10));
             return form.form6().form();
         },
         "HScroll1",
         "_NET_WM_WINDOW_TYPE_UTILITY",
         {u"key"_s, u"Right"_s},
         [&](QWidget* d) { return qobject_cast<QScrollBar*>(in(d, "HScroll1"))->value() == 1; }},
        {"ヴァージョン情報",
         [&] {
             action("version");
             return form.form3().form();
         },
         "Command1",
         "_NET_WM_WINDOW_TYPE_DIALOG",
         {u"key"_s, u"Return"_s},
         [&](QWidget* d) { return !d->isVisible(); }},
        {"Index",
         [&] {
             action("index");
             return form.form5().form();
         },
         nullptr,
         "_NET_WM_WINDOW_TYPE_DIALOG",
         {},
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.caption);
        dialogs::Dialog* dialog = c.open();
        ASSERT_NE(dialog, nullptr);
        ASSERT_TRUE(QTest::qWaitForWindowExposed(dialog));
        const Window window = static_cast<Window>(dialog->winId());
        EXPECT_TRUE(x11::waitFor(
            [&] { return QApplication::activeWindow() == dialog && x.activeWindow() == window; }));
        if (c.focused) {
            EXPECT_EQ(QApplication::focusWidget(), in(dialog, c.focused));
        }

        EXPECT_EQ(x.title(window), QString::fromUtf8(c.caption));
        const std::vector<QString> types = x.atomNames(window, "_NET_WM_WINDOW_TYPE");
        ASSERT_FALSE(types.empty());
        EXPECT_EQ(types.front(), QLatin1String(c.windowType));
        expectCloseBoxOnly(window, dialog->size(), c.caption);

        // Centred over the main window by their outer rectangles, frames included.
        waitForFrame(window);
        const QRect main = x.frameRect(mainWindow);
        const QRect outer = x.frameRect(window);
        EXPECT_EQ(outer.top(), dialogs::centredEdge(main.top(), main.height(), outer.height()));
        EXPECT_EQ(outer.left(), dialogs::centredEdge(main.left(), main.width(), outer.width()));

        if (c.typed) {
            ASSERT_TRUE(x11::xdotool(c.keys));
            EXPECT_TRUE(x11::waitFor([&] { return c.typed(dialog); }));
        }
        ASSERT_TRUE(activateMain());
    }

    dialogs::Form4* loading = form.form4().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(loading));
    EXPECT_EQ(x.title(static_cast<Window>(loading->winId())), QStringLiteral("Now Loading..."));
    EXPECT_EQ(x.atomNames(static_cast<Window>(loading->winId()), "_NET_WM_WINDOW_TYPE").front(),
              QLatin1String("_NET_WM_WINDOW_TYPE_UTILITY"));
    expectCloseBoxOnly(static_cast<Window>(loading->winId()), loading->size(), "Now Loading...");
    // Nothing to wait for but the absence of a change: give it a bounded while.
    EXPECT_FALSE(x11::waitFor([&] { return x.activeWindow() != mainWindow; }, 1000));
    EXPECT_EQ(QApplication::activeWindow(), &form);
}

// Minimised and restored through the window manager, the window lays the page out.
TEST_F(Desktop, RestoringTheMinimisedWindowLaysThePageOut)
{
    if (!managed)
        GTEST_SKIP() << "minimising needs a window manager";
    docstore store;
    app::Form1 form(store);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QString id = QString::number(form.winId());
    waitForFrame(static_cast<Window>(form.winId()));
    QSignalSpy laidOut(&form, &app::Form1::laidOut);
    ASSERT_TRUE(x11::xdotool({u"windowminimize"_s, id}));
    ASSERT_TRUE(x11::waitFor([&] { return form.isMinimized(); }));
    EXPECT_EQ(laidOut.count(), 0);
    ASSERT_TRUE(x11::xdotool({u"windowactivate"_s, id}));
    EXPECT_TRUE(x11::waitFor([&] { return !form.isMinimized() && laidOut.count() == 1; }));
}

}  // namespace
}  // namespace redadar::test
