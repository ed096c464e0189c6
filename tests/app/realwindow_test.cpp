// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QScreen>
#include <QSet>
#include <QTest>

#include <gtest/gtest.h>

#include "app/form1.h"
#include "app/picturestrip.h"
#include "document/docstore.h"

namespace redadar::test {
namespace {

// The real window on a real X display: open the sample book through the menu, turn
// to page 1 with the arrow strip, and keep a screenshot of what the screen shows.
TEST(RealWindow, OpensTheSampleAndTurnsAPage)
{
    ASSERT_EQ(QGuiApplication::platformName(), QStringLiteral("xcb"));
    const QString sample = QStringLiteral(REDADAR_SAMPLES "/sample.fln");
    ASSERT_TRUE(QFile::exists(sample));

    docstore store;
    app::Form1 form(store);
    form.commonDialog().setAnswerer([&](QFileDialog&) { return std::optional<QString>(sample); });
    form.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

    form.findChild<QAction*>(QStringLiteral("open"))->trigger();
    ASSERT_FALSE(store.doctext.empty());
    auto* arrows = form.findChild<app::PictureStrip*>(QStringLiteral("Image3"));
    QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(30, 11));
    EXPECT_EQ(form.findChild<QLineEdit*>(QStringLiteral("Text4"))->text(), QStringLiteral("- 1 -"));
    QTest::qWait(500);  // let the X server receive the paints

    const QImage shot = form.screen()->grabWindow(form.winId()).toImage();
    ASSERT_FALSE(shot.isNull());
    QDir().mkpath(QStringLiteral(REDADAR_SCREENSHOTS));
    EXPECT_TRUE(shot.save(QStringLiteral(REDADAR_SCREENSHOTS "/window.png")));

    // Not blank: the strips, the fields and the page each bring colours of their own,
    // and the view's inside shows drawn text on white.
    const qreal scale = shot.devicePixelRatio();
    const QWidget* view = form.findChild<QWidget*>(QStringLiteral("Picture1"));
    const QRect inner(view->mapTo(&form, QPoint(2, 2)) * scale, QSize(401, 255) * scale);
    int white = 0;
    int dark = 0;
    for (int y = inner.top(); y <= inner.bottom(); ++y)
        for (int x = inner.left(); x <= inner.right(); ++x) {
            const QColor c = shot.pixelColor(x, y);
            white += c == QColor(Qt::white);
            dark += c.lightness() < 100;
        }
    EXPECT_GT(white, inner.width() * inner.height() / 2);
    EXPECT_GT(dark, 50);
    QSet<QRgb> colours;
    for (int y = 0; y < shot.height(); y += 2)
        for (int x = 0; x < shot.width(); x += 2)
            colours.insert(shot.pixel(x, y));
    EXPECT_GT(colours.size(), 8);
}

}  // namespace
}  // namespace redadar::test
