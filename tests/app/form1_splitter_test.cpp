// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>
#include <QWindow>

#include "windowtest.h"

namespace redadar::test {
namespace {

using Pointer = app::Form1::Pointer;

// Pointer moves go through the window, as the system delivers them, so the toolkit's
// own pointer capture decides which widget gets them.
class SplitterTest : public WindowTest {
protected:
    QPoint inWindow(const char* widget, QPoint p) const
    {
        QWidget* w = widget ? child<QWidget>(widget) : form->centralWidget();
        return w->mapTo(form.get(), p);
    }
    void moveTo(QPoint areaPosition)
    {
        QTest::mouseMove(form->windowHandle(), inWindow(nullptr, areaPosition));
    }
    void pressAt(QPoint areaPosition, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mousePress(form->windowHandle(), button, {}, inWindow(nullptr, areaPosition));
    }
    void releaseAt(QPoint areaPosition, Qt::MouseButton button = Qt::LeftButton)
    {
        QTest::mouseRelease(form->windowHandle(), button, {}, inWindow(nullptr, areaPosition));
    }
    // A press in the gap, moves to each y with these buttons held, and the release,
    // sent to the inner area as the pointer capture delivers them.
    void dragWith(Qt::MouseButtons buttons, std::initializer_list<int> ys)
    {
        QWidget* area = form->centralWidget();
        auto send = [&](QEvent::Type type, int y, Qt::MouseButtons held) {
            const QPoint at(200, y);
            QMouseEvent event(type, at, area->mapToGlobal(at), Qt::NoButton, held, Qt::NoModifier);
            QApplication::sendEvent(area, &event);
        };
        const int gap = rectOf("Picture1").bottom() + 3;
        send(QEvent::MouseButtonPress, gap, buttons);
        for (int y : ys)
            send(QEvent::MouseMove, y, buttons);
        send(QEvent::MouseButtonRelease, ys.size() ? *(ys.end() - 1) : gap, Qt::NoButton);
    }
    QRect rectOf(const char* name) const { return child<QWidget>(name)->geometry(); }
};

TEST_F(SplitterTest, PointerShapeOverTheGapAndTheBand)
{
    QSignalSpy shown(form.get(), &app::Form1::bandShown);
    struct Case {
        QPoint at;
        Pointer pointer;
        bool copies;
    };
    const std::vector<Case> cases = {
        {{200, 288}, Pointer::SizeNS, true},  // first row of the gap
        {{200, 287}, Pointer::Arrow, true},   // exactly the view's bottom
        {{10, 291}, Pointer::SizeNS, true},   // last row of the gap
        {{420, 77}, Pointer::SizeNS, false},  // above the band: nothing at all
        {{420, 78}, Pointer::Arrow, true},    // right of the scroll bar, top of the band
        {{420, 200}, Pointer::Arrow, true},
    };
    int copies = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.at.y());
        moveTo(c.at);
        copies += c.copies ? 1 : 0;
        EXPECT_EQ(form->windowPointer(), c.pointer);
        EXPECT_EQ(shown.count(), copies);
    }
    moveTo({200, 289});
    EXPECT_EQ(form->centralWidget()->cursor().shape(), Qt::SizeVerCursor);
    // Over the text area the window's pointer goes back to the default.
    moveTo({200, 320});
    EXPECT_EQ(form->windowPointer(), Pointer::Default);
    EXPECT_FALSE(form->centralWidget()->testAttribute(Qt::WA_SetCursor));
    EXPECT_EQ(shown.count(), copies + 1);
}

TEST_F(SplitterTest, DragFollowsThePointerWithoutLayingThePageOut)
{
    QSignalSpy laidOut(form.get(), &app::Form1::laidOut);
    const int maximum = child<QScrollBar>("VScroll1")->maximum();
    const QRect status = rectOf("Text3");

    pressAt({200, 289});
    QSignalSpy shown(form.get(), &app::Form1::bandShown);
    int shadows = 0;
    for (int y = 288; y >= 200; --y) {
        moveTo({200, y});
        EXPECT_EQ(shown.count(), ++shadows) << y;
        EXPECT_EQ(form->windowPointer(), Pointer::SizeNS) << y;
    }
    EXPECT_EQ(rectOf("Picture1"), QRect(0, 28, 405, 170));
    EXPECT_EQ(rectOf("VScroll1"), QRect(403, 28, 16, 170));
    EXPECT_EQ(rectOf("Text1"), QRect(0, 203, 421, 167));
    EXPECT_EQ(rectOf("Text3"), status);
    EXPECT_EQ(child<QWidget>("Picture1")->contentsRect().size(), QSize(401, 166));
    EXPECT_EQ(viewBand().size(), QSize(401, 166));

    // The capture holds: over the text area, past the band, at its limits.
    struct Step {
        int y;
        int viewHeight;
        bool copies;
    };
    for (Step s : {Step{300, 270, true}, Step{331, 270, false}, Step{330, 300, true},
                   Step{50, 300, false}, Step{77, 300, false}, Step{78, 48, true}}) {
        SCOPED_TRACE(s.y);
        moveTo({200, s.y});
        shadows += s.copies ? 1 : 0;
        EXPECT_EQ(rectOf("Picture1").height(), s.viewHeight);
        EXPECT_EQ(rectOf("VScroll1").height(), s.viewHeight);
        EXPECT_EQ(rectOf("Text1").bottom(), 369);
        EXPECT_EQ(shown.count(), shadows);
    }
    releaseAt({200, 78});
    EXPECT_EQ(laidOut.count(), 0);
    EXPECT_EQ(child<QScrollBar>("VScroll1")->maximum(), maximum);

    // Released, moves over the text area are the text area's again.
    moveTo({200, 200});
    EXPECT_EQ(rectOf("Picture1").height(), 48);
    EXPECT_EQ(shown.count(), shadows);
}

TEST_F(SplitterTest, OnlyTheLeftButtonAloneMovesTheSplit)
{
    const QRect view = rectOf("Picture1");
    for (Qt::MouseButtons buttons :
         {Qt::MouseButtons(Qt::RightButton), Qt::MouseButtons(Qt::MiddleButton),
          Qt::LeftButton | Qt::RightButton}) {
        QSignalSpy shown(form.get(), &app::Form1::bandShown);
        dragWith(buttons, {288, 250});
        EXPECT_EQ(rectOf("Picture1"), view);
        EXPECT_EQ(shown.count(), 2);
    }
    dragWith(Qt::LeftButton, {250});
    EXPECT_EQ(rectOf("Picture1").height(), 220);
}

TEST_F(SplitterTest, ResizeAfterADragKeepsTheSplit)
{
    QWidget* area = form->centralWidget();
    // A view of 55 (60 or less) keeps its height; the text area takes the rest.
    dragWith(Qt::LeftButton, {85});
    ASSERT_EQ(rectOf("Picture1").height(), 55);
    QSignalSpy laidOut(form.get(), &app::Form1::laidOut);
    area->setFixedSize(430, 392);
    EXPECT_EQ(laidOut.count(), 1);
    EXPECT_EQ(rectOf("Picture1").height(), 55);
    EXPECT_EQ(rectOf("Text1"), QRect(0, 88, 430, 282));
    EXPECT_EQ(rectOf("Picture1").width(), app::pixelsAcross(app::unitsAcross(430) - 16));

    // A bigger view keeps the text area's height instead.
    dragWith(Qt::LeftButton, {200});
    area->setFixedSize(421, 392);
    EXPECT_EQ(rectOf("Picture1"), QRect(0, 28, 405, 170));
    EXPECT_EQ(rectOf("Text1"), QRect(0, 203, 421, 167));
    EXPECT_EQ(rectOf("Text2").y(), 375);
}

TEST_F(SplitterTest, NarrowerThan300UnitsIsNotLaidOut)
{
    QWidget* area = form->centralWidget();
    std::vector<QRect> before;
    for (const char* name : {"Picture1", "VScroll1", "Text1", "Text2", "Text3", "Text4"})
        before.push_back(rectOf(name));
    QSignalSpy laidOut(form.get(), &app::Form1::laidOut);

    area->setFixedSize(302, 392);  // 299.14 units
    EXPECT_EQ(laidOut.count(), 0);
    int i = 0;
    for (const char* name : {"Picture1", "VScroll1", "Text1", "Text2", "Text3", "Text4"})
        EXPECT_EQ(rectOf(name), before[i++]) << name;

    area->setFixedSize(303, 392);  // 300.13 units
    EXPECT_EQ(laidOut.count(), 1);
    EXPECT_EQ(rectOf("Picture1"), QRect(0, 28, 287, 259));
    EXPECT_EQ(rectOf("Text1").width(), 303);
    EXPECT_EQ(form->measures().innerWidth, 283);
    EXPECT_EQ(viewBand().width(), 283);
}

TEST_F(SplitterTest, ReadoutOverTheView)
{
    auto* view = child<QWidget>("Picture1");
    auto over = [&](QPoint p) {
        QTest::mouseMove(form->windowHandle(), view->mapTo(form.get(), p));
    };

    moveTo({200, 289});
    ASSERT_EQ(form->windowPointer(), Pointer::SizeNS);
    over({2, 2});  // the inner top-left pixel
    EXPECT_EQ(fieldText("Text3"), QStringLiteral("X= 0   Y= 0"));
    EXPECT_EQ(form->windowPointer(), Pointer::Default);
    over({14, 36});
    EXPECT_EQ(fieldText("Text3"), QStringLiteral("X= 12   Y= 34"));

    // Held by a press in the view, the pointer reports positions left of and above it.
    QTest::mousePress(form->windowHandle(), Qt::LeftButton, {},
                      view->mapTo(form.get(), QPoint(10, 10)));
    over({0, -10});
    EXPECT_EQ(fieldText("Text3"), QStringLiteral("X=-2   Y=-12"));
    QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {},
                        view->mapTo(form.get(), QPoint(0, -10)));
}

TEST_F(SplitterTest, TitleStaysUntilThePointerMovesOverTheView)
{
    const QString path = tempPath(QStringLiteral("titled.fln"));
    writeBytes(path,
               bookBytes({"<Redadar Document 1.0>", "<head>", "<title=\"Garden\">", "<wrote\"\">",
                          "<HMpages=\"0\">", "<HMindex=\"0\">", "<DATE=\"\">", "</head>", "<index>",
                          "</index>"}));
    openBook(path);
    EXPECT_EQ(fieldText("Text3"), QStringLiteral("Garden"));
    moveTo({200, 289});
    moveTo({200, 320});
    EXPECT_EQ(fieldText("Text3"), QStringLiteral("Garden"));
    QTest::mouseMove(form->windowHandle(), inWindow("Picture1", QPoint(7, 9)));
    EXPECT_EQ(fieldText("Text3"), QStringLiteral("X= 5   Y= 7"));
    openBook(path);
    EXPECT_EQ(fieldText("Text3"), QStringLiteral("Garden"));
}

}  // namespace
}  // namespace redadar::test
