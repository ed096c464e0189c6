// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QElapsedTimer>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextBlock>

#include "dialogs/dialoglifecycle.h"
#include "dialogs/form3.h"
#include "dialogs/form4.h"
#include "dialogs/form5.h"
#include "dialogs/shapewidget.h"
#include "tests/support/widgets.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::dialogs;
using namespace redadar::test;

namespace {

// Tests three small dialogs: the about box, the loading window with its progress bar, and the
// index window, which is empty. Each fixture places a main window and shows its form through a
// DialogSlot, then reads the child widgets by object name and compares geometry, text and
// behaviour. The progress tests go further and count paint events and read pixels back from the
// screen, because setProgress has to make its result visible without help from the event loop.
struct AboutBox : ::testing::Test {
    QWidget main;
    DialogSlot<Form3> slot{&main, [this] { return new Form3(&main); }};
    void SetUp() override { placeMainWindow(main, QRect(100, 100, 600, 400)); }
};

TEST_F(AboutBox, ShowsTheThreeLinesReadOnlyWithoutScrollBars)
{
    Form3* form = slot.show();
    auto* text = child<QPlainTextEdit>(form, "Text1");
    auto* ok = child<QPushButton>(form, "Command1");
    EXPECT_EQ(text->geometry(), QRect(0, 0, 193, 105));
    EXPECT_EQ(ok->geometry(), QRect(68, 112, 57, 25));
    EXPECT_EQ(ok->text(), u"OK"_s);

    const QStringList lines{QStringLiteral("ソフトウェア名：Redadar Doravi"),
                            QStringLiteral("ヴァージョン情報：version0.9"),
                            QStringLiteral("発表：2000/6/24")};
    // The source text is separated by CR LF, while the edit box holds one block per line. The
    // lines are therefore compared block by block and not as one string.
    EXPECT_EQ(Form3::aboutText(), lines.join(u"\r\n"_s));
    ASSERT_EQ(text->document()->blockCount(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(text->document()->findBlockByNumber(i).text(), lines[i]);

    EXPECT_TRUE(text->isReadOnly());
    EXPECT_EQ(text->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    EXPECT_EQ(text->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    const QString before = text->toPlainText();
    text->setFocus();
    // One key that would insert and one that would delete are sent, since a read-only box must
    // ignore both.
    QTest::keyClicks(text, u"x"_s);
    QTest::keyClick(text, Qt::Key_Backspace);
    EXPECT_EQ(text->toPlainText(), before);
}

TEST_F(AboutBox, OpensWithTheFocusOnOk)
{
    Form3* form = slot.show();
    activate(form);
    EXPECT_EQ(QApplication::focusWidget(), child<QPushButton>(form, "Command1"));
    // Two Tab steps from OK go to the text and back to OK, so the form has no third stop.
    const std::vector<QString> order{u"Command1"_s, u"Text1"_s, u"Command1"_s};
    EXPECT_EQ(tabChain(2), order);
}

// OK hides the form and the slot keeps it, so the next show returns the same object. The close box
// empties the slot, so the show after it makes and centres a new form.
TEST_F(AboutBox, OkHidesSoTheNextShowingComesBackInPlace)
{
    Form3* form = slot.show();
    const QPoint centred = form->pos();
    QTest::mouseClick(child<QPushButton>(form, "Command1"), Qt::LeftButton);
    EXPECT_FALSE(form->isVisible());
    EXPECT_EQ(slot.form(), form);

    // Moving the main window lets a wrongly repeated centring show up as a changed position.
    main.move(10, 10);
    EXPECT_EQ(slot.show(), form);
    EXPECT_EQ(form->pos(), centred);

    // After the close box it is centred over the main window's new place.
    form->close();
    form = slot.show();
    EXPECT_EQ(form->frameGeometry().center().x() - main.frameGeometry().center().x(), 0);
    EXPECT_NE(form->pos(), centred);
}

// Counts the paints a widget receives.
class PaintCounter : public QObject {
public:
    explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
    int paints = 0;

protected:
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++paints;
        // Returning false passes the event on, so the widget still paints while it is being
        // counted.
        return false;
    }
};

struct LoadingWindow : ::testing::Test {
    QWidget main;
    DialogSlot<Form4> slot{&main, [this] { return new Form4(&main); }};
    void SetUp() override { placeMainWindow(main, QRect(100, 100, 600, 400)); }
};

TEST_F(LoadingWindow, OpensWithItsDesignContents)
{
    Form4* form = slot.show();
    EXPECT_EQ(form->caption(), u"Now loading Redadar File..."_s);
    auto* label = child<QLabel>(form, "Label1");
    auto* track = child<ShapeWidget>(form, "Shape1");
    auto* bar = child<ShapeWidget>(form, "Shape2");
    EXPECT_EQ(label->geometry(), QRect(8, 8, 249, 17));
    EXPECT_EQ(track->geometry(), QRect(8, 35, 249, 22));
    // Track and bar share the left edge, top and height, so a bar 249 pixels wide covers the track
    // exactly.
    EXPECT_EQ(bar->geometry(), QRect(8, 35, 17, 22));
    EXPECT_FALSE(track->fill().has_value());
    EXPECT_EQ(bar->fill(), QColor(0, 0, 255));
    EXPECT_EQ(bar->borderColor(), QColor(0, 0, 0));
}

// The two results round differently. For 111 of 300 the caption gives 37%, while the bar is 1381
// twips, which at 15 twips to the pixel is 92.07 and so 92 pixels.
TEST_F(LoadingWindow, ProgressSetsTheCaptionAndTheBarInRoundedPixels)
{
    Form4* form = slot.show();
    // The bar is position * 3735 / total twips, rounded down, then rounded to pixels.
    struct Case {
        std::int64_t position, total;
        const char* caption;
        int pixels;
    };
    // The rows around half a pixel fix the rounding: 22 twips are 1.47 pixels and give 1, 23 are
    // 1.53 and give 2. The row with 2 to the power 40 overflows if the multiplication is done in
    // 32 bits.
    const Case cases[] = {
        {0, 300, "Redadar Fileをロード中 0%", 0},
        {1, 300, "Redadar Fileをロード中 0%", 1},         // 12 twips: 0.8
        {3, 300, "Redadar Fileをロード中 1%", 2},         // 37 twips: 2.47
        {111, 300, "Redadar Fileをロード中 37%", 92},     // 1381 twips: 92.07
        {22, 3735, "Redadar Fileをロード中 0%", 1},       // 1.47
        {23, 3735, "Redadar Fileをロード中 0%", 2},       // 1.53
        {2999, 3000, "Redadar Fileをロード中 99%", 249},  // 3733 twips: 248.87
        {300, 300, "Redadar Fileをロード中 100%", 249},
        {std::int64_t(1) << 40, std::int64_t(1) << 40, "Redadar Fileをロード中 100%", 249},
    };
    for (const Case& c : cases) {
        form->setProgress(c.position, c.total);
        EXPECT_EQ(form->caption(), QString::fromUtf8(c.caption)) << c.position;
        EXPECT_EQ(form->barWidthPixels(), c.pixels) << c.position;
        // The bar grows to the right only; its left edge stays on the track's.
        EXPECT_EQ(child<ShapeWidget>(form, "Shape2")->x(), 8);
    }
}

TEST_F(LoadingWindow, PaintsProgressWithoutTheEventLoop)
{
    Form4* form = slot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    // Paints still pending from the showing are delivered before the counters are attached, so
    // what is counted comes from setProgress.
    QCoreApplication::processEvents();
    PaintCounter labelPaints(child<QLabel>(form, "Label1"));
    PaintCounter barPaints(child<ShapeWidget>(form, "Shape2"));

    // No events are processed from here on: what the screen shows must already
    // be in the window's backing store.
    auto screenPixel = [form](QPoint at) {
        // The pixels come from the screen and not from rendering the widget again, which would
        // paint it afresh and hide a missing update. The coordinates are relative to the form.
        return form->screen()->grabWindow(form->winId()).toImage().pixelColor(at);
    };
    // This point lies 240 pixels into the track, at half its height, so it is blue only when the
    // bar is nearly full.
    const QPoint nearTrackEnd(8 + 240, 35 + 11);
    form->setProgress(1, 1);
    EXPECT_GT(labelPaints.paints, 0);
    EXPECT_GT(barPaints.paints, 0);
    EXPECT_EQ(screenPixel(nearTrackEnd), QColor(0, 0, 255));

    // A frame later, a shrinking bar uncovers the track again.
    QTest::qSleep(20);
    form->setProgress(0, 1);
    EXPECT_NE(screenPixel(nearTrackEnd), QColor(0, 0, 255));
    // At width zero not even a point 8 pixels into the track may be blue.
    EXPECT_NE(screenPixel(QPoint(8 + 8, 35 + 11)), QColor(0, 0, 255));
}

// Painting on every step would slow a long load, so steps within a frame of 16 ms are merged. The
// last step is exempt, or the window could stay short of 100%.
TEST_F(LoadingWindow, StepsOfOneFramePaintOnceAndTheEndAlways)
{
    Form4* form = slot.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QCoreApplication::processEvents();
    PaintCounter labelPaints(child<QLabel>(form, "Label1"));
    QElapsedTimer clock;
    clock.start();
    // The loop stops at 99 so that the completing step can be checked by itself below.
    for (int i = 1; i < 100; ++i)
        form->setProgress(i, 100);
    // The limit follows the time really taken: 40 ms allow 40 / 16 + 1 = 3 paints. The extra one
    // is for the paint that may come at the very start.
    const qint64 frames = clock.elapsed() / 16 + 1;
    EXPECT_GE(labelPaints.paints, 1);
    EXPECT_LE(labelPaints.paints, frames) << "99 steps in " << clock.elapsed() << " ms";
    const int before = labelPaints.paints;
    form->setProgress(100, 100);  // however soon after the step before
    EXPECT_EQ(labelPaints.paints, before + 1);
    const QImage shown = form->screen()->grabWindow(form->winId()).toImage();
    EXPECT_EQ(shown.pixelColor(8 + 240, 35 + 11), QColor(0, 0, 255));
}

TEST(IndexWindow, IsAnEmptyWindowCaptionedIndex)
{
    QWidget main;
    DialogSlot<Form5> slot(&main, [&] { return new Form5(&main); });
    Form5* form = slot.show();
    EXPECT_EQ(form->windowTitle(), u"Index"_s);
    // The form has no child widgets at all, neither buttons nor labels.
    EXPECT_TRUE(form->findChildren<QWidget*>().isEmpty());
    EXPECT_EQ(slot.show(), form);
}

}  // namespace
