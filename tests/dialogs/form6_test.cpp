// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include <array>
#include <cstdint>

#include "dialogs/dialoglifecycle.h"
#include "dialogs/form6.h"
#include "dialogs/shapewidget.h"
#include "tests/support/scrollthumb.h"
#include "tests/support/widgets.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::dialogs;
using namespace redadar::test;

namespace {

// Drives the colour mixer's three sliders by key and mouse and checks that labels, swatch, value
// box and the shared mixrgb array follow each move. The array belongs to the fixture, not to the
// form: a slider writes its channel there as it moves, and a newly built form reads its starting
// state from it. That is how a colour outlives closing the dialog. Tests therefore show the form
// through the slot, move sliders, and close and show again where reloading matters.
const QColor kRed(255, 0, 0), kGreen(0, 255, 0), kBlue(0, 0, 255), kBlack(0, 0, 0);

struct ColourMixer : ::testing::Test {
    QWidget main;
    // Indexes 1 to 3 are red, green and blue, matching the slider numbers; index 0 stays 0.
    // Declared before the slot, whose form refers to it.
    std::array<std::uint8_t, 4> mixrgb{};
    DialogSlot<Form6> slot{&main, [this] { return new Form6(mixrgb, &main); }};

    void SetUp() override { placeMainWindow(main, QRect(100, 100, 600, 400)); }

    static QScrollBar* slider(Form6* form, int k)
    {
        return child<QScrollBar>(form, QStringLiteral("HScroll%1").arg(k).toLatin1().constData());
    }
    static QColor labelColor(Form6* form, int k)
    {
        auto* label = child<QLabel>(form, QStringLiteral("Label%1").arg(k).toLatin1().constData());
        return label->palette().color(QPalette::WindowText);
    }
    // Reads the fill with value(), so the shape must have one whenever this is called.
    static QColor swatch(Form6* form) { return child<ShapeWidget>(form, "Shape1")->fill().value(); }
    static QString valueBox(Form6* form) { return child<QLineEdit>(form, "Text1")->text(); }
    // Each press sends one key to the focused bar. An arrow moves it by 1, so times is also the
    // distance travelled unless an end is reached.
    static void press(Form6* form, int k, Qt::Key key, int times = 1)
    {
        QScrollBar* bar = slider(form, k);
        bar->setFocus();
        for (int i = 0; i < times; ++i)
            QTest::keyClick(bar, key);
    }
};

TEST_F(ColourMixer, LaysOutTheDesign)
{
    Form6* form = slot.show();
    const std::pair<const char*, QRect> rects[] = {
        {"Label1", {7, 0, 29, 36}},      {"Label2", {7, 35, 29, 36}},
        {"Label3", {7, 70, 29, 36}},     {"HScroll1", {42, 7, 141, 22}},
        {"HScroll2", {42, 42, 141, 22}}, {"HScroll3", {42, 77, 141, 22}},
        {"Shape1", {196, 7, 36, 78}},    {"Text1", {7, 105, 176, 18}},
        {"Command1", {189, 94, 43, 29}},
    };
    for (const auto& [name, rect] : rects)
        EXPECT_EQ(child<QWidget>(form, name)->geometry(), rect) << name;

    const char* captions[] = {nullptr, "R", "G", "B"};
    for (int k = 1; k <= 3; ++k) {
        auto* label = child<QLabel>(form, QStringLiteral("Label%1").arg(k).toLatin1().constData());
        EXPECT_EQ(label->text(), QLatin1String(captions[k]));
        const QFont font = label->font();
        // QFont::family() gives the name that was asked for, so this holds even where the font is
        // not installed. The first label's name alone begins with an @.
        EXPECT_EQ(font.family(),
                  k == 1 ? QStringLiteral("@HG正楷書体-PRO") : QStringLiteral("HG正楷書体-PRO"));
        EXPECT_DOUBLE_EQ(font.pointSizeF(), 26.25);
        EXPECT_EQ(font.weight(), QFont::Normal);

        QScrollBar* bar = slider(form, k);
        EXPECT_EQ(bar->orientation(), Qt::Horizontal);
        EXPECT_EQ(bar->minimum(), 0);
        EXPECT_EQ(bar->maximum(), 255);
        EXPECT_EQ(bar->singleStep(), 1);
        // With a page step of 1, the page keys move as little as the arrows do.
        EXPECT_EQ(bar->pageStep(), 1);
    }
    EXPECT_EQ(child<ShapeWidget>(form, "Shape1")->borderColor(), kBlack);
    EXPECT_EQ(child<QPushButton>(form, "Command1")->text(), u"OK"_s);
}

TEST_F(ColourMixer, FirstShowingIsBlackWithDesignColoursAndNoValue)
{
    Form6* form = slot.show();
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(slider(form, k)->value(), 0);
    EXPECT_EQ(swatch(form), kBlack);
    EXPECT_EQ(labelColor(form, 1), kRed);
    EXPECT_EQ(labelColor(form, 2), kGreen);
    EXPECT_EQ(labelColor(form, 3), kBlue);
    // Zero sliders alone do not produce a value text; the box stays empty until a slider moves.
    EXPECT_TRUE(valueBox(form).isEmpty());

    activate(form);
    EXPECT_EQ(QApplication::focusWidget(), slider(form, 1));
    const std::vector<QString> order{u"HScroll1"_s, u"HScroll2"_s, u"HScroll3"_s,
                                     u"Command1"_s, u"Text1"_s,    u"HScroll1"_s};
    // Five steps give six names, ending where they began. The value box comes last, after OK.
    EXPECT_EQ(tabChain(5), order);
}

TEST_F(ColourMixer, RedAt128ColoursLabelSwatchAndValue)
{
    Form6* form = slot.show();
    press(form, 1, Qt::Key_Right, 128);
    EXPECT_EQ(slider(form, 1)->value(), 128);
    // Written by the slider's move itself, with no OK in between.
    EXPECT_EQ(mixrgb[1], 128);
    EXPECT_EQ(labelColor(form, 1), QColor(128, 0, 0));
    EXPECT_EQ(swatch(form), QColor(128, 0, 0));
    // The value is red + 256 x green + 65536 x blue, so red alone shows as its own number.
    EXPECT_EQ(valueBox(form), QStringLiteral("値= 128"));
    EXPECT_EQ(labelColor(form, 2), kGreen);
    EXPECT_EQ(labelColor(form, 3), kBlue);
}

TEST_F(ColourMixer, KeysMoveTheThumbTheWayTheyPoint)
{
    Form6* form = slot.show();
    QScrollBar* red = slider(form, 1);
    // Starts away from both ends, so that a step either way can be seen.
    red->setValue(100);
    const std::pair<Qt::Key, int> keys[] = {
        {Qt::Key_Right, 101},    {Qt::Key_Left, 100},   {Qt::Key_Down, 101}, {Qt::Key_Up, 100},
        {Qt::Key_PageDown, 101}, {Qt::Key_PageUp, 100}, {Qt::Key_End, 255},  {Qt::Key_Home, 0},
    };
    // Each key starts from the value the one before it left, so the order of the table matters.
    // Down raises the value and Up lowers it: 101, 100, 101, 100, and the same again for the page
    // keys.
    for (const auto& [key, expected] : keys) {
        press(form, 1, key);
        EXPECT_EQ(red->value(), expected) << "key " << int(key);
        EXPECT_EQ(mixrgb[1], expected);
    }
}

TEST_F(ColourMixer, GreenWhiteAndBackToZero)
{
    Form6* form = slot.show();
    press(form, 2, Qt::Key_End);
    // Green at its end is 256 x 255 = 65280.
    EXPECT_EQ(valueBox(form), QStringLiteral("値= 65280"));
    EXPECT_EQ(swatch(form), kGreen);

    press(form, 1, Qt::Key_End);
    press(form, 3, Qt::Key_End);
    // 255 + 65280 + 65536 x 255 = 16777215, the largest value the three channels can make.
    EXPECT_EQ(valueBox(form), QStringLiteral("値= 16777215"));
    EXPECT_EQ(swatch(form), QColor(255, 255, 255));
    // The extra parentheses keep the commas in the braces from splitting the macro's arguments.
    EXPECT_EQ((std::array<std::uint8_t, 4>{0, 255, 255, 255}), mixrgb);

    for (int k = 1; k <= 3; ++k)
        press(form, k, Qt::Key_Home);
    // Sliders that came back to 0 leave a written zero in the box, unlike the empty box of a first
    // showing.
    EXPECT_EQ(valueBox(form), QStringLiteral("値= 0"));
    EXPECT_EQ(swatch(form), kBlack);
    for (int k = 1; k <= 3; ++k)
        EXPECT_EQ(labelColor(form, k), kBlack) << "a slider moved to 0 turns its label black";
    EXPECT_EQ(mixrgb[0], 0);
}

TEST_F(ColourMixer, ReopensWithTheMixedColour)
{
    Form6* form = slot.show();
    press(form, 1, Qt::Key_Right, 128);
    press(form, 2, Qt::Key_End);
    press(form, 2, Qt::Key_Home);  // green back to 0: its label is black now
    press(form, 3, Qt::Key_Right, 64);
    EXPECT_EQ(labelColor(form, 2), kBlack);
    // Closing unloads the form, so the next show must build another one from mixrgb.
    form->close();
    ASSERT_FALSE(slot.isLoaded());

    form = slot.show();
    EXPECT_EQ(slider(form, 1)->value(), 128);
    EXPECT_EQ(slider(form, 2)->value(), 0);
    EXPECT_EQ(slider(form, 3)->value(), 64);
    EXPECT_EQ(swatch(form), QColor(128, 0, 64));
    EXPECT_EQ(labelColor(form, 1), QColor(128, 0, 0));
    // The black that the label had before closing is not remembered: mixrgb holds a plain 0 either
    // way.
    EXPECT_EQ(labelColor(form, 2), kGreen);  // a channel at 0 keeps its design colour
    EXPECT_EQ(labelColor(form, 3), QColor(0, 0, 64));
    EXPECT_EQ(valueBox(form), QStringLiteral("値= 4194432"));  // 128 + 65536 * 64
}

TEST_F(ColourMixer, ReopensFromAllZeroWithAnEmptyValueBox)
{
    Form6* form = slot.show();
    press(form, 3, Qt::Key_Right, 5);
    press(form, 3, Qt::Key_Home);
    EXPECT_EQ(valueBox(form), QStringLiteral("値= 0"));
    form->close();

    form = slot.show();
    // All channels at 0 load just as at the first showing, whether or not a slider was ever moved.
    EXPECT_TRUE(valueBox(form).isEmpty());
    EXPECT_EQ(swatch(form), kBlack);
    EXPECT_EQ(labelColor(form, 1), kRed);
    EXPECT_EQ(labelColor(form, 2), kGreen);
    EXPECT_EQ(labelColor(form, 3), kBlue);
}

TEST_F(ColourMixer, DraggingTheThumbUpdatesWhileItMoves)
{
    Form6* form = slot.show();
    // The thumb's place is taken from the bar as laid out on screen, so the window has to be up
    // first.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form));
    QScrollBar* green = slider(form, 2);
    const QPoint start = redadar::test::thumbRect(green).center();
    QTest::mousePress(green, Qt::LeftButton, Qt::NoModifier, start);
    // Makes sure that the press caught the thumb; a press beside it would step the bar instead of
    // dragging.
    ASSERT_TRUE(green->isSliderDown());

    int last = 0;
    for (int step = 1; step <= 4; ++step) {
        QTest::mouseMove(green, start + QPoint(10 * step, 0));
        ASSERT_TRUE(green->isSliderDown());
        // The checks below compare the dialog with the thumb's position while the button is still
        // down, so an update that waited for the release would fail.
        const int v = green->sliderPosition();
        EXPECT_GT(v, last) << "step " << step;
        last = v;
        EXPECT_EQ(mixrgb[2], v);
        EXPECT_EQ(labelColor(form, 2), QColor(0, v, 0));
        EXPECT_EQ(swatch(form), QColor(0, v, 0));
        // Green's share of the value: a position of 10, for example, would show 2560.
        EXPECT_EQ(valueBox(form), QStringLiteral("値= %1").arg(256 * v));
    }
    // Released where the last move ended, 4 x 10 = 40 pixels along, so the release itself must not
    // change the value.
    QTest::mouseRelease(green, Qt::LeftButton, Qt::NoModifier, start + QPoint(40, 0));
    EXPECT_EQ(green->value(), last);
    EXPECT_EQ(mixrgb[2], last);
}

TEST_F(ColourMixer, OkChangesNothingAndKeepsTheDialogOpen)
{
    Form6* form = slot.show();
    press(form, 1, Qt::Key_Right, 3);
    QLineEdit* value = child<QLineEdit>(form, "Text1");
    value->setFocus();
    QTest::keyClicks(value, u"typed"_s);  // nothing reads the value box
    // Both copies are taken after the typing, so the box is expected to keep its typed text
    // through OK as well.
    const auto mixed = mixrgb;
    const QString shown = valueBox(form);

    QTest::mouseClick(child<QPushButton>(form, "Command1"), Qt::LeftButton);
    EXPECT_TRUE(form->isVisible());
    // The slot still holds the very same form, so OK neither unloaded nor rebuilt it.
    EXPECT_EQ(slot.form(), form);
    EXPECT_EQ(mixrgb, mixed);
    EXPECT_EQ(valueBox(form), shown);
    EXPECT_EQ(swatch(form), QColor(3, 0, 0));

    press(form, 1, Qt::Key_Right);  // the next slider update overwrites the box
    EXPECT_EQ(valueBox(form), QStringLiteral("値= 4"));
}

}  // namespace
