// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWheelEvent>
#include <QWindow>

#include "app/picturestrip.h"
#include "app/pictureview.h"
#include "tests/support/scrollthumb.h"
#include "windowtest.h"

namespace redadar::test {
namespace {

// Opens books and drives the view as a user would, with clicks on the arrow strip, arrow keys,
// wheel turns and a dragged thumb. The scroll range comes from the laid-out page, (vheight - 255)
// / 10 truncated, so a book has to be open before a test can scroll. Two signals tell the work
// apart: laidOut counts page layouts, and bandShown counts copies of the visible band. Scrolling
// is expected to give one copy for each change of the bar's value and no layout, while a page turn
// lays out once.
class ViewTest : public WindowTest {
protected:
    // Index: one picture estimate of 1010 pixels (vheight 1030, scroll maximum 77).
    // Page 1: a long text element. Page 2: an estimate far past 32767 steps.
    QString writeTallBook()
    {
        const QByteArray text(2000, 'x');
        QByteArray bytes =
            bookBytes({"<Redadar Document 1.0>", "<head>", "<title=\"Tall\">", "<wrote\"\">",
                       "<HMpages=\"2\">", "<HMindex=\"0\">", "<DATE=\"\">", "</head>", "<index>",
                       "<img src=\"none.bmp\" height=\"1010\" width=\"10\">", "</index>",
                       "<page 1>", "<font color=\"#000000\" size=\"12\">"});
        // The text goes in as one line of 2000 letters with its own line end, between the opening
        // and closing font tags, so it has to wrap to many rows and make page 1 taller than the
        // view.
        bytes += text + "\r\n";
        bytes += bookBytes({"</font>", "</page 1>", "<page 2>",
                            "<img src=\"none.bmp\" height=\"400000\" width=\"1\">", "</page 2>"});
        QString path = tempPath(QStringLiteral("tall.fln"));
        writeBytes(path, bytes);
        return path;
    }

    // The x is in pixels from the strip's left edge. On Image3 a press at 22 is the previous arrow
    // and one at 23 the next; the y of 11 is the middle of the 23-pixel height.
    void press(const char* strip, int x, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseClick(child<app::PictureStrip>(strip), button, {}, QPoint(x, 11));
    }

    QScrollBar* bar() const { return child<QScrollBar>("VScroll1"); }

    // A turn of the wheel as the window system hands it to the window, over the
    // middle of widget: the window finds the widget under the pointer.
    void turnWheel(QWidget* widget, int angle, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint at = widget->rect().center();
        // The event goes to the window, so its local position is relative to the form, not to the
        // widget. A negative angle is a turn down. The event can live on the stack because
        // sendEvent delivers it before it returns.
        QWheelEvent turn(QPointF(widget->mapTo(form.get(), at)), QPointF(widget->mapToGlobal(at)),
                         QPoint(), QPoint(0, angle), Qt::NoButton, modifiers, Qt::NoScrollPhase,
                         false);
        QCoreApplication::sendEvent(form->windowHandle(), &turn);
    }
};

TEST_F(ViewTest, PageTurnsStopAtTheFirstAndLastPage)
{
    openBook(fixturePath("example.fln"));  // two pages
    auto* text1 = child<QPlainTextEdit>("Text1");

    struct Step {
        int x;
        Qt::MouseButton button;
        int page;
        const char* field;
        bool turns;
    };
    // The steps run on one open book and each starts from the page the one before left, so their
    // order matters: 0, 1, 2, 2, 1, 1. The buttons vary to show that all three work the arrows.
    const std::vector<Step> steps = {
        {22, Qt::LeftButton, 0, "", false},  // on the index the previous arrow does nothing
        {23, Qt::LeftButton, 1, "- 1 -", true},
        {45, Qt::RightButton, 2, "- 2 -", true},
        {40, Qt::MiddleButton, 2, "- 2 -", false},  // the page count stops the next arrow
        {0, Qt::RightButton, 1, "- 1 -", true},
        {22, Qt::MiddleButton, 1, "- 1 -", false},  // page 1 never leads back to the index
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.x);
        // Text1 gets some text and loses the focus before each press. A turn must then empty it
        // and take the focus back, while a refused press must leave both as they were.
        text1->setPlainText(QStringLiteral("notes"));
        child<QWidget>("Picture1")->setFocus();
        // A fresh spy, made after the setup, counts the signals of this one press.
        QSignalSpy laidOut(form.get(), &app::Form1::laidOut);
        press("Image3", s.x, s.button);
        EXPECT_EQ(store.pageno, s.page);
        EXPECT_EQ(fieldText("Text4"), QString::fromUtf8(s.field));
        EXPECT_EQ(fieldText("Text2"), QStringLiteral("目次"));
        EXPECT_EQ(laidOut.count(), s.turns ? 1 : 0);
        EXPECT_EQ(text1->toPlainText().isEmpty(), s.turns);
        // The form's own focus child is asked for here, which does not depend on the window being
        // active as QApplication's focus widget does.
        EXPECT_EQ(form->focusWidget() == text1, s.turns);
    }
}

TEST_F(ViewTest, PageTurnShowsTheNewPageFromItsTop)
{
    openBook(writeTallBook());
    ASSERT_EQ(bar()->maximum(), 77);
    // Starting from 30 makes the 0 after the turn proof of a reset; from 0 the check could not
    // fail.
    bar()->setValue(30);
    const QImage index = viewBand();
    press("Image3", 30);
    EXPECT_EQ(store.pageno, 1);
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_NE(viewBand(), index);
    EXPECT_FALSE(allWhite(viewBand()));
}

TEST_F(ViewTest, ScrollMaximumIsNotCappedAt32767)
{
    openBook(writeTallBook());
    press("Image3", 30);
    press("Image3", 30);
    ASSERT_EQ(store.pageno, 2);
    // The laid-out height is the picture's plus 20, as with the index, where 1010 gives 1030.
    EXPECT_EQ(store.vheight, 400020);
    EXPECT_EQ(bar()->maximum(), 39976);  // (400020 - 255) / 10, truncated
    bar()->setValue(39976);
    // A scroll bar clamps what it is given to its range, so reading the same number back shows
    // that the range really reaches past 16 bits.
    EXPECT_EQ(bar()->value(), 39976);
    EXPECT_TRUE(allWhite(viewBand()));  // the picture is missing: nothing drawn
}

TEST_F(ViewTest, ArrowKeysOnTheViewFollowTheFourRules)
{
    openBook(writeTallBook());
    ASSERT_EQ(bar()->maximum(), 77);
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    auto* view = child<QWidget>("Picture1");
    QTest::mouseClick(view, Qt::LeftButton, {}, QPoint(50, 50));
    ASSERT_EQ(QApplication::focusWidget(), view);

    struct Case {
        int start;
        Qt::Key key;
        std::vector<int> values;
    };
    // A key moves 5. When that leaves less than 5 to the end, a second change goes on to the end:
    // 70 gives 75, then 77, and 9 gives 4, then 0. With exactly 5 left it stays, as 67 to 72 and
    // 10 to 5 show. Left and PageDown do nothing.
    const std::vector<Case> cases = {
        {70, Qt::Key_Down, {75, 77}}, {67, Qt::Key_Down, {72}},   {77, Qt::Key_Down, {}},
        {9, Qt::Key_Up, {4, 0}},      {10, Qt::Key_Up, {5}},      {0, Qt::Key_Up, {}},
        {30, Qt::Key_Left, {}},       {30, Qt::Key_PageDown, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        bar()->setValue(c.start);
        // The spies are made after the start value is set, so that change is not counted.
        QSignalSpy changes(bar(), &QScrollBar::valueChanged);
        QSignalSpy shown(form.get(), &app::Form1::bandShown);
        QTest::keyClick(view, c.key);
        std::vector<int> seen;
        for (const QList<QVariant>& change : changes)
            seen.push_back(change.at(0).toInt());
        EXPECT_EQ(seen, c.values);
        // Each change copies the band once, with no new layout.
        EXPECT_EQ(shown.count(), static_cast<int>(c.values.size()));
    }
}

TEST_F(ViewTest, WheelOverTheViewMovesTheBarAsAWheelOverTheBar)
{
    openBook(writeTallBook());
    ASSERT_EQ(bar()->maximum(), 77);
    auto* view = child<QWidget>("Picture1");

    // A notch (120) down moves 3 steps, as the bar's own wheel does; one turn moves at
    // most a large step of 5, as does a notch with Shift; the ends hold.
    struct Case {
        int start;
        int angle;
        Qt::KeyboardModifiers modifiers;
        std::vector<int> values;
    };
    // From 76 three steps would reach 79, so the bar stops at 77. From 10 an angle of 240 would
    // make 6 steps, but the limit of 5 gives 15. Each case gives at most one change, unlike the
    // arrow keys, which may make two.
    const std::vector<Case> cases = {
        {0, -120, {}, {3}},   {40, 120, {}, {37}},         {76, -120, {}, {77}},
        {0, 120, {}, {}},     {77, -120, {}, {}},          {10, -240, {}, {15}},
        {20, -120, Qt::ShiftModifier, {25}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.start << " by " << c.angle);
        std::vector<QImage> bands;
        // The same turn is made over the bar and then over the view, from the same start value.
        // The cast gives both list entries one type, which the loop needs.
        for (QWidget* over : {static_cast<QWidget*>(bar()), view}) {
            SCOPED_TRACE(over->objectName().toStdString());
            bar()->setValue(c.start);
            QSignalSpy changes(bar(), &QScrollBar::valueChanged);
            QSignalSpy shown(form.get(), &app::Form1::bandShown);
            turnWheel(over, c.angle, c.modifiers);
            std::vector<int> seen;
            for (const QList<QVariant>& change : changes)
                seen.push_back(change.at(0).toInt());
            EXPECT_EQ(seen, c.values);
            // Each change is the bar's Change: one copy of the band, for its value.
            EXPECT_EQ(shown.count(), int(c.values.size()));
            bands.push_back(viewBand());
        }
        // Equal values are not enough: the two routes must also leave the same picture in the
        // view.
        EXPECT_EQ(bands[0], bands[1]);
    }
}

TEST_F(ViewTest, ArrowKeysDoNothingOnAPageThatFits)
{
    openBook(fixturePath("example.fln"));
    ASSERT_EQ(bar()->maximum(), 0);
    auto* view = child<QWidget>("Picture1");
    QSignalSpy shown(form.get(), &app::Form1::bandShown);
    QTest::keyClick(view, Qt::Key_Down);
    QTest::keyClick(view, Qt::Key_Up);
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_EQ(shown.count(), 0);
}

TEST_F(ViewTest, DraggedThumbRecopiesTheBandAtEveryMoveWithoutLayout)
{
    openBook(writeTallBook());
    press("Image3", 30);  // the long text page
    // How far the text page scrolls depends on how the text wraps, so a lower bound is asked for
    // instead of an exact number; the drag needs this room.
    ASSERT_GT(bar()->maximum(), 20);
    const QImage top = viewBand();
    QSignalSpy laidOut(form.get(), &app::Form1::laidOut);
    QSignalSpy shown(form.get(), &app::Form1::bandShown);

    // The press has to land on the thumb itself, since one on the groove beside it would not start
    // a drag.
    const QPoint grip = redadar::test::thumbRect(bar()).center();
    QTest::mousePress(bar(), Qt::LeftButton, {}, grip);
    int moves = 0;
    int lastPosition = bar()->sliderPosition();
    for (int dy = 4; dy <= 40; dy += 4) {
        QTest::mouseMove(bar(), grip + QPoint(0, dy));
        // A move of 4 pixels may be too small to shift the position by a step, so just the moves
        // that changed it are counted, and each of those must have copied the band once.
        if (bar()->sliderPosition() != lastPosition) {
            lastPosition = bar()->sliderPosition();
            ++moves;
            EXPECT_EQ(shown.count(), moves);
        }
    }
    // Without this the loop could pass after checking nothing, if the thumb had never been
    // gripped.
    ASSERT_GT(moves, 3);
    EXPECT_NE(viewBand(), top);
    QTest::mouseRelease(bar(), Qt::LeftButton, {}, grip + QPoint(0, 40));
    EXPECT_EQ(bar()->value(), lastPosition);
    EXPECT_EQ(laidOut.count(), 0);
}

TEST_F(ViewTest, VisualLowersAValueAboveTheNewMaximum)
{
    openBook(writeTallBook());
    // 60 is valid in the tall book's range of 0 to 77 but not in the range of 0 to 0 that the next
    // book brings, so the value has to come down with the maximum.
    bar()->setValue(60);
    openBook(fixturePath("example.fln"));
    EXPECT_EQ(bar()->maximum(), 0);
    EXPECT_EQ(bar()->value(), 0);
    EXPECT_FALSE(allWhite(viewBand()));
}

}  // namespace
}  // namespace redadar::test
