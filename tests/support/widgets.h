// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QApplication>
#include <QMargins>
#include <QTest>
#include <QWidget>

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/print.h"

namespace redadar::test {

// Runs the deletions that deleteLater queued, as the event loop would.
inline void flushDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// The named child of parent; a failed expectation, not a crash, when it is missing.
template <class Widget>
Widget* child(const QWidget* parent, const char* name)
{
    auto* widget = parent->findChild<Widget*>(QString::fromLatin1(name));
    EXPECT_NE(widget, nullptr) << "no child " << name;
    return widget;
}

// The frame a shown window has around its inner area.
inline QMargins frameMargins(const QWidget& window)
{
    const QRect outer = window.frameGeometry();
    const QRect inner = window.geometry();
    return QMargins(inner.left() - outer.left(), inner.top() - outer.top(),
                    outer.right() - inner.right(), outer.bottom() - inner.bottom());
}

// Shows a stand-in main window whose frame (outer) rectangle is exactly `frame`.
inline void placeMainWindow(QWidget& main, const QRect& frame)
{
    main.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&main));
    main.setGeometry(frame - frameMargins(main));
    ASSERT_EQ(main.frameGeometry(), frame);
}

// Makes window the active one; a dialog counts as active along with its owner,
// so wait for the application to name it.
inline void activate(QWidget* window)
{
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitFor([window] { return QApplication::activeWindow() == window; }));
}

// Types text one character at a time, as a keyboard or input method would send it
// (QTest::keyClicks handles ASCII only).
inline void typeText(QWidget* widget, const QString& text)
{
    for (qsizetype i = 0; i < text.size(); ++i) {
        const qsizetype units = text[i].isHighSurrogate() && i + 1 < text.size() ? 2 : 1;
        QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, text.mid(i, units),
                            Qt::NoModifier);
        i += units - 1;
    }
}

// Object names met by pressing Tab from the focused control, starting with it.
inline std::vector<QString> tabChain(int steps)
{
    std::vector<QString> names;
    for (int i = 0; i <= steps; ++i) {
        QWidget* focused = QApplication::focusWidget();
        names.push_back(focused ? focused->objectName() : QString());
        if (focused)
            QTest::keyClick(focused, Qt::Key_Tab);
    }
    return names;
}

}  // namespace redadar::test
