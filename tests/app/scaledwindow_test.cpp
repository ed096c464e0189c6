// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The real window under openbox at a screen scale of 2 (QT_SCALE_FACTOR=2 on a
// 1280 x 1024 display: 640 x 512 logical pixels).
#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "app/form1.h"
#include "app/pictureview.h"
#include "document/docstore.h"

namespace redadar::test {
namespace {

TEST(ScaledWindow, LiesOnTheScreenWithItsFrameAndPaintsFinely)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    docstore store;
    app::Form1 form(store);
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    const QScreen* screen = form.screen();
    ASSERT_EQ(screen->devicePixelRatio(), 2.0);
    const QRect area = screen->availableGeometry();
    ASSERT_LE(area.width(), 640);

    // The window manager's frame is known a moment after the window is mapped; then
    // the window is moved so that the frame, too, lies on the screen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.frameGeometry() != form.geometry(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(form.frameGeometry()); }, 5000))
        << "frame " << form.frameGeometry().x() << "," << form.frameGeometry().y() << " "
        << form.frameGeometry().width() << "x" << form.frameGeometry().height();

    const QImage band = form.findChild<app::PictureView*>(QStringLiteral("Picture1"))->band();
    EXPECT_EQ(band.size(), QSize(802, 510));
    EXPECT_EQ(band.devicePixelRatio(), 2.0);
}

}  // namespace
}  // namespace redadar::test
