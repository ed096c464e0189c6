// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The real window under a window manager at a screen scale of 2 or 1.5 (QT_SCALE_FACTOR
// on a 1280 x 1024 display: 640 x 512 or 853 x 682 logical pixels). At 2 the window fits
// neither across nor down from its design position; at 1.5 only down.
#include <QApplication>
#include <QScreen>
#include <QTest>

#include <gtest/gtest.h>

#include "app/form1.h"
#include "app/formdesign.h"
#include "app/pictureview.h"
#include "app/screenfit.h"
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
    const qreal scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    ASSERT_TRUE(scale == 2.0 || scale == 1.5);
    ASSERT_EQ(screen->devicePixelRatio(), scale);
    const QRect area = screen->availableGeometry();
    ASSERT_LE(area.width(), 1280 / scale);

    // The window manager's frame is known a moment after the window is mapped; then
    // the window is moved so that the frame, too, lies on the screen.
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.frameGeometry() != form.geometry(); }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return area.contains(form.frameGeometry()); }, 5000))
        << "frame " << form.frameGeometry().x() << "," << form.frameGeometry().y() << " "
        << form.frameGeometry().width() << "x" << form.frameGeometry().height();

    // The frame, not the inner window, is where it fits: moved from the design position
    // only as far as it must be, along each side (a window manager that puts the inner
    // window there first must not leave the frame higher by its title bar).
    const QPoint design(dialogs::twipsToPixels(app::design::kLeft),
                        dialogs::twipsToPixels(app::design::kTop));
    const QPoint fitted = app::fitOnScreen(QRect(design, form.frameGeometry().size()), area);
    EXPECT_TRUE(QTest::qWaitFor([&] { return form.frameGeometry().topLeft() == fitted; }, 3000))
        << "frame at " << form.frameGeometry().x() << "," << form.frameGeometry().y()
        << ", fitted at " << fitted.x() << "," << fitted.y();

    const QImage band = form.findChild<app::PictureView*>(QStringLiteral("Picture1"))->band();
    EXPECT_EQ(band.size(), (QSizeF(401, 255) * scale).toSize());
    EXPECT_EQ(band.devicePixelRatio(), scale);
}

}  // namespace
}  // namespace redadar::test
