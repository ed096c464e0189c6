// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The window on screens with a device pixel ratio. ScaleTwo runs with QT_SCALE_FACTOR=2
// on a 1280 x 1024 screen (640 x 512 logical), ScaleOneAndAHalf with 1.5 on the same
// screen; ScreenChange on two screens side by side, of ratio 1 and 2 (see
// tests/fixtures/screens).
#include <QGuiApplication>
#include <QLineEdit>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "app/picturestrip.h"
#include "app/pictureview.h"
#include "document/qtext.h"
#include "tests/support/imagecheck.h"
#include "view/canvas.h"
#include "view/layout.h"
#include "windowtest.h"

using namespace Qt::Literals::StringLiterals;

namespace redadar::test {
namespace {

class RatioTest : public WindowTest {
protected:
    app::PictureView* view() const { return child<app::PictureView>("Picture1"); }

    // The sample book's page 1: text and a picture, two scroll steps tall.
    void openPageOne()
    {
        openBook(samplePath("sample.fln"));
        QTest::mouseClick(child<app::PictureStrip>("Image3"), Qt::LeftButton, {}, QPoint(30, 11));
        ASSERT_EQ(store.pageno, 1);
    }

    // The current page as a fresh canvas paints it at a ratio, from the logical
    // measures of the design.
    QImage reference(qreal dpr, std::int64_t top) const
    {
        view::PageCanvas canvas;
        canvas.setDrawing(view::layoutPage(store.pagetext, store.pagelen, view::ViewMeasures{}),
                          toQString(store.docdir));
        QImage band(view::deviceSize(QSize(401, 255), dpr), QImage::Format_RGB32);
        band.setDevicePixelRatio(dpr);
        canvas.paintBand(band, top);
        return band;
    }
};

using ScaleTwo = RatioTest;
using ScaleOneAndAHalf = RatioTest;
using ScreenChange = RatioTest;

TEST_F(ScaleTwo, WindowIsMovedTheLeastOntoTheLogicalScreen)
{
    const QScreen* screen = form->screen();
    ASSERT_EQ(screen->devicePixelRatio(), 2.0);
    ASSERT_EQ(screen->availableGeometry(), QRect(0, 0, 640, 512));

    // 573 + 421 passes 640 and 112 + the window's height passes 512: the window now
    // ends at the screen's right and bottom edges, its size untouched.
    const QRect frame = form->frameGeometry();
    EXPECT_EQ(frame.size(), QSize(421, form->menuBar()->height() + 392));
    EXPECT_EQ(frame.right(), 639);
    EXPECT_EQ(frame.bottom(), 511);
}

TEST_F(ScaleTwo, PageBandHasTwiceTheResolutionAndTheSameLayout)
{
    openPageOne();
    // The layout reads the logical measures of the design.
    const view::ViewMeasures m = form->measures();
    EXPECT_EQ(m.innerWidth, 401);
    EXPECT_EQ(m.innerHeight, 255);
    EXPECT_DOUBLE_EQ(m.outerWidth, 401.02);

    const QImage band = viewBand();
    ASSERT_EQ(band.size(), QSize(802, 510));
    EXPECT_EQ(band.devicePixelRatio(), 2.0);
    EXPECT_EQ(band, reference(2.0, 0));

    // The ink lies where the page at ratio 1 has it, in twice as many pixels.
    const QRect single = inkBounds(reference(1.0, 0));
    const QRect twice = inkBounds(band);
    EXPECT_NEAR(twice.left(), 2 * single.left(), 2);
    EXPECT_NEAR(twice.top(), 2 * single.top(), 3);
    EXPECT_NEAR(twice.right(), 2 * single.right() + 1, 3);
    EXPECT_NEAR(twice.bottom(), 2 * single.bottom() + 1, 3);
    EXPECT_GT(mixedBlocks(band), 300) << "the page is drawn at ratio 1 and doubled";

    // What the view puts on the screen is the band itself, not a doubled copy of it.
    const QImage shown = view()->grab().toImage();
    ASSERT_EQ(shown.size(), QSize(810, 518));
    EXPECT_EQ(shown.copy(4, 4, 802, 510).convertToFormat(QImage::Format_RGB32), band);
}

TEST_F(ScaleTwo, ScrollStepsAndReadoutStayInLogicalPixels)
{
    openPageOne();
    auto* bar = child<QScrollBar>("VScroll1");
    EXPECT_EQ(bar->maximum(), 2);  // as at ratio 1: a 278-pixel page in a 255-pixel view

    bar->setValue(1);
    EXPECT_EQ(viewBand(), reference(2.0, 10));
    bar->setValue(0);
    view()->setFocus();
    QTest::keyClick(view(), Qt::Key_Down);
    EXPECT_EQ(bar->value(), 2);
    EXPECT_EQ(viewBand(), reference(2.0, 20));

    QTest::mouseMove(form->windowHandle(), view()->mapTo(form.get(), QPoint(14, 36)));
    EXPECT_EQ(fieldText("Text3"), QStringLiteral("X= 12   Y= 34"));
}

TEST_F(ScaleOneAndAHalf, ViewShowsTheBandPixelForPixel)
{
    ASSERT_EQ(form->screen()->devicePixelRatio(), 1.5);
    openPageOne();
    const QImage band = viewBand();
    ASSERT_EQ(band.size(), QSize(602, 383));  // 601.5 and 382.5, the half pixel counted
    EXPECT_EQ(band, reference(1.5, 0));

    // The view's inside starts 3 device pixels in: the band reaches the screen
    // unresampled, so no stroke is thickened or thinned on its way.
    const QImage shown = view()->grab().toImage().convertToFormat(QImage::Format_RGB32);
    ASSERT_GE(shown.width(), 3 + 601);
    ASSERT_GE(shown.height(), 3 + 382);
    EXPECT_EQ(shown.copy(3, 3, 601, 382), band.copy(0, 0, 601, 382));
}

TEST_F(ScreenChange, BandFollowsTheScreensRatio)
{
    ASSERT_EQ(QGuiApplication::screens().size(), 2);
    QScreen* plainScreen = nullptr;
    QScreen* fineScreen = nullptr;
    for (QScreen* screen : QGuiApplication::screens())
        (screen->devicePixelRatio() == 2.0 ? fineScreen : plainScreen) = screen;
    ASSERT_TRUE(plainScreen && fineScreen);
    ASSERT_EQ(form->screen(), plainScreen);
    // The design position fits on the first screen and is kept.
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(573, 112));

    openPageOne();
    const QImage plain = viewBand();
    ASSERT_EQ(plain.size(), QSize(401, 255));
    EXPECT_EQ(plain, reference(1.0, 0));

    QSignalSpy shownFine(form.get(), &app::Form1::bandShown);
    form->windowHandle()->setScreen(fineScreen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownFine.count() > 0; }, 5000));
    EXPECT_EQ(view()->devicePixelRatioF(), 2.0);
    EXPECT_EQ(viewBand(), reference(2.0, 0));
    EXPECT_EQ(child<QScrollBar>("VScroll1")->maximum(), 2);

    // Back again: rows kept at ratio 2 never serve the plain screen.
    QSignalSpy shownPlain(form.get(), &app::Form1::bandShown);
    form->windowHandle()->setScreen(plainScreen);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shownPlain.count() > 0; }, 5000));
    EXPECT_EQ(viewBand(), plain);
}

TEST_F(ScreenChange, APagePaintedBeforeTheFirstShowingIsPaintedAgainForItsScreen)
{
    // Painted for the plain screen, then moved to the fine one while still unshown.
    docstore other;
    app::Form1 late(other);
    late.commonDialog().setAnswerer(
        [](QFileDialog&) { return std::optional<QString>(samplePath("sample.fln")); });
    auto* lateView = late.findChild<app::PictureView*>(u"Picture1"_s);
    late.flnopen();
    ASSERT_EQ(other.pageno, 0);
    ASSERT_EQ(lateView->band().devicePixelRatio(), 1.0);
    late.move(1280 + 573, 112);

    QSignalSpy shown(&late, &app::Form1::bandShown);
    late.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&late));
    ASSERT_EQ(late.screen()->devicePixelRatio(), 2.0);
    ASSERT_TRUE(QTest::qWaitFor([&] { return shown.count() > 0; }, 5000));
    const QImage band = lateView->band();
    view::PageCanvas canvas;
    canvas.setDrawing(view::layoutPage(other.pagetext, other.pagelen, view::ViewMeasures{}),
                      toQString(other.docdir));
    QImage expected(802, 510, QImage::Format_RGB32);
    expected.setDevicePixelRatio(2.0);
    canvas.paintBand(expected, 0);
    EXPECT_EQ(band, expected);
}

}  // namespace
}  // namespace redadar::test
