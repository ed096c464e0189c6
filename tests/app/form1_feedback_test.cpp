// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QFontMetrics>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QWindow>

#include "windowtest.h"

namespace redadar::test {
namespace {

using Pointer = app::Form1::Pointer;

// Pointer moves and presses through the window, as the system delivers them.
class FeedbackTest : public WindowTest {
protected:
    QPoint inWindow(const char* widget, QPoint p) const
    {
        return child<QWidget>(widget)->mapTo(form.get(), p);
    }
    void moveOver(const char* widget, QPoint p)
    {
        QTest::mouseMove(form->windowHandle(), inWindow(widget, p));
    }
    void moveInArea(QPoint p)
    {
        QTest::mouseMove(form->windowHandle(), form->centralWidget()->mapTo(form.get(), p));
    }
    QLineEdit* field(const char* name) const { return child<QLineEdit>(name); }
};

TEST_F(FeedbackTest, ReadoutOnlyOverTheViewsInnerArea)
{
    QWidget* view = child<QWidget>("Picture1");
    ASSERT_EQ(view->size(), QSize(405, 259));  // a 2-pixel border round 401 x 255
    struct Case {
        QPoint at;
        const char* readout;
    };
    // Each border pixel follows an inner one: the readout must keep the inner one's text.
    const std::vector<Case> cases = {
        {{2, 2}, "X= 0   Y= 0"},         {{0, 0}, nullptr},     {{1, 100}, nullptr},
        {{402, 256}, "X= 400   Y= 254"}, {{403, 256}, nullptr}, {{404, 100}, nullptr},
        {{200, 257}, nullptr},           {{200, 258}, nullptr}, {{100, 1}, nullptr},
        {{50, 60}, "X= 48   Y= 58"},
    };
    QString last;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.at.x() << "," << c.at.y());
        moveOver("Picture1", c.at);
        if (c.readout)
            last = QString::fromUtf8(c.readout);
        EXPECT_EQ(fieldText("Text3"), last);
    }
}

TEST_F(FeedbackTest, APressOnTheBorderDoesNotHoldTheReadout)
{
    // Held from the inner area, positions outside are reported (negative above it).
    QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, inWindow("Picture1", {10, 10}));
    moveOver("Picture1", {1, 1});
    EXPECT_EQ(fieldText("Text3"), QStringLiteral("X=-1   Y=-1"));
    QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, inWindow("Picture1", {1, 1}));

    moveOver("Picture1", {20, 20});
    QTest::mousePress(form->windowHandle(), Qt::LeftButton, {}, inWindow("Picture1", {0, 20}));
    moveOver("Picture1", {0, 30});
    EXPECT_EQ(fieldText("Text3"), QStringLiteral("X= 18   Y= 18"));
    moveOver("Picture1", {30, 30});  // the inner area still reports
    EXPECT_EQ(fieldText("Text3"), QStringLiteral("X= 28   Y= 28"));
    QTest::mouseRelease(form->windowHandle(), Qt::LeftButton, {}, inWindow("Picture1", {30, 30}));
}

TEST_F(FeedbackTest, DefaultPointerOverAllOfTheTextArea)
{
    auto* text1 = child<QPlainTextEdit>("Text1");
    const QRect r = text1->rect();
    const QScrollBar* bar = text1->verticalScrollBar();
    const QPoint barTop = bar->mapTo(text1, QPoint(bar->width() / 2, 0));
    const QPoint gap(200, child<QWidget>("Picture1")->geometry().bottom() + 2);
    const std::vector<QPoint> points = {
        {200, 0}, {0, r.height() / 2}, {200, r.bottom()}, {r.right(), r.height() / 2}, barTop,
        {200, 1},
    };
    for (QPoint p : points) {
        SCOPED_TRACE(testing::Message() << p.x() << "," << p.y());
        moveInArea(gap);
        ASSERT_EQ(form->windowPointer(), Pointer::SizeNS);
        moveOver("Text1", p);
        EXPECT_EQ(form->windowPointer(), Pointer::Default);
        EXPECT_NE(form->centralWidget()->cursor().shape(), Qt::SizeVerCursor);
    }
}

// A field shows the start of its text, and the whole of it as its tool tip.
void expectStartShown(QLineEdit* field, const QString& text)
{
    EXPECT_EQ(field->text(), text);
    EXPECT_EQ(field->toolTip(), text);
    EXPECT_EQ(field->cursorPosition(), 0);
    // The text's first character stands at the field's left: it is not scrolled.
    EXPECT_LE(field->inputMethodQuery(Qt::ImCursorRectangle).toRect().left(),
              field->contentsRect().left() + 4);
}

TEST_F(FeedbackTest, LongStatusTextsShowTheirStart)
{
    const QString notBook = tempPath(QStringLiteral("notes.fln"));
    writeBytes(notBook, "plain words, no tag\r\n");
    openBook(notBook);
    const QString refusal = QStringLiteral("開けませんでした: 先頭がタグではありません");
    ASSERT_GT(QFontMetrics(field("Text3")->font()).horizontalAdvance(refusal),
              field("Text3")->width());  // the text does not fit, so the scroll matters
    expectStartShown(field("Text3"), refusal);

    const QString path = tempPath(QStringLiteral("long.fln"));
    const QByteArray title = "A garden in the snow, with a very long title indeed";
    writeBytes(
        path,
        bookBytes({"<Redadar Document 1.0>", "<head>", ("<title=\"" + title + "\">").constData(),
                   "<wrote\"\">", "<HMpages=\"1\">", "<HMindex=\"0\">", "<DATE=\"\">", "</head>",
                   "<index>", "</index>", "<page 1>", "</page 1>"}));
    openBook(path);
    expectStartShown(field("Text3"), QString::fromLatin1(title));
    expectStartShown(field("Text2"), QStringLiteral("目次"));
}

}  // namespace
}  // namespace redadar::test
