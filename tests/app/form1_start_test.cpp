// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "app/picturestrip.h"
#include "app/pictureview.h"
#include "windowtest.h"

using namespace Qt::Literals::StringLiterals;

namespace redadar::test {
namespace {

using StartTest = WindowTest;

// Checks the main window as it stands right after start, with no book opened by a test. The shared
// fixture supplies the form and the store, and its helpers find controls and menu actions by
// object name, so the names are part of what is being fixed here. Most expectations read state the
// start-up layout left behind; the focus test also sends Tab keys, and needs an active window for
// that. Sizes are exact pixels, so a change in the layout arithmetic shows up in several tests at
// once.
TEST_F(StartTest, WindowCaptionSizeAndPlace)
{
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Redadar Doravi"));
    EXPECT_EQ(form->objectName(), QStringLiteral("Form1"));
    const QWidget* inner = form->centralWidget();
    EXPECT_EQ(inner->size(), QSize(421, 392));
    // The inner area lies right below the menu bar, and that is the whole window.
    EXPECT_EQ(inner->y(), form->menuBar()->geometry().bottom() + 1);
    // The menu bar's height depends on font and style, so it is read from the widget and just the
    // 392 below it is fixed.
    EXPECT_EQ(form->height(), form->menuBar()->height() + 392);
    EXPECT_EQ(form->width(), 421);
    // Equal minimum and maximum sizes are what keep the user from resizing the window.
    EXPECT_EQ(form->minimumSize(), form->maximumSize());
    // The frame geometry includes the title bar and borders, so this is the corner of the whole
    // window on the screen, not of its inner area.
    EXPECT_EQ(form->frameGeometry().topLeft(), QPoint(573, 112));

    const Qt::WindowFlags flags = form->windowFlags();
    EXPECT_TRUE(flags & Qt::WindowCloseButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(flags & Qt::WindowMaximizeButtonHint);

    const QList<QSize> iconSizes = form->windowIcon().availableSizes();
    EXPECT_TRUE(iconSizes.contains(QSize(32, 32)));
    EXPECT_TRUE(iconSizes.contains(QSize(48, 48)));
}

TEST_F(StartTest, ControlsInCreationOrderAtTheirLaidOutRectangles)
{
    // Rectangles after the start-up layout; the strips keep their design places.
    struct Expected {
        const char* name;
        QRect rect;
    };
    // The row order is checked too, against the order of the children. It matters on screen: Qt
    // paints later siblings above earlier ones, and Picture1 covers x 0 to 404 while VScroll1
    // starts at 403, so the view lies over the bar's first two columns.
    const std::vector<Expected> expected = {
        {"Text4", QRect(208, 375, 78, 18)},   {"Text3", QRect(286, 375, 134, 18)},
        {"Text2", QRect(0, 375, 208, 18)},    {"VScroll1", QRect(403, 28, 16, 259)},
        {"Picture1", QRect(0, 28, 405, 259)}, {"Text1", QRect(0, 292, 421, 78)},
        {"Image3", QRect(77, 0, 46, 23)},     {"Image2", QRect(133, 0, 273, 22)},
        {"Image1", QRect(0, 0, 69, 23)},
    };
    QStringList order;
    // The child list can also hold objects that are not widgets, so these are skipped before the
    // names are compared.
    for (QObject* object : form->centralWidget()->children())
        if (object->isWidgetType())
            order << object->objectName();
    QStringList names;
    for (const Expected& e : expected) {
        names << QString::fromLatin1(e.name);
        auto* widget = child<QWidget>(e.name);
        ASSERT_NE(widget, nullptr);
        EXPECT_EQ(widget->geometry(), e.rect) << e.name;
    }
    EXPECT_EQ(order, names);

    // The lookup asks for a plain QWidget and the cast then tests the class; it gives null when
    // the control is of another type.
    EXPECT_NE(qobject_cast<QLineEdit*>(child<QWidget>("Text2")), nullptr);
    EXPECT_NE(qobject_cast<QPlainTextEdit*>(child<QWidget>("Text1")), nullptr);
    EXPECT_NE(qobject_cast<QScrollBar*>(child<QWidget>("VScroll1")), nullptr);
    EXPECT_NE(qobject_cast<app::PictureView*>(child<QWidget>("Picture1")), nullptr);
}

TEST_F(StartTest, ControlSettings)
{
    for (const char* name : {"Text2", "Text3", "Text4"}) {
        auto* field = child<QLineEdit>(name);
        EXPECT_TRUE(field->isReadOnly()) << name;
        EXPECT_EQ(field->palette().color(QPalette::Base), QColor(192, 192, 192)) << name;
        EXPECT_TRUE(field->text().isEmpty()) << name;
    }
    // Masking leaves just the horizontal centre bit, so a vertical alignment flag cannot make the
    // comparison fail.
    EXPECT_EQ(child<QLineEdit>("Text4")->alignment() & Qt::AlignHCenter, Qt::AlignHCenter);
    EXPECT_EQ(child<QLineEdit>("Text2")->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(child<QLineEdit>("Text3")->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(child<QLineEdit>("Text4")->cursor().shape(), Qt::IBeamCursor);

    auto* text1 = child<QPlainTextEdit>("Text1");
    EXPECT_FALSE(text1->isReadOnly());
    EXPECT_EQ(text1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_TRUE(text1->toPlainText().isEmpty());
    // A text edit is a scroll area, and the pointer over its text is over the viewport, so the
    // shape is read there.
    EXPECT_EQ(text1->viewport()->cursor().shape(), Qt::IBeamCursor);

    auto* bar = child<QScrollBar>("VScroll1");
    EXPECT_EQ(bar->orientation(), Qt::Vertical);
    EXPECT_EQ(bar->minimum(), 0);
    // A range of 0 to 0 means there is nothing to scroll: the empty page is 10 high and the view
    // shows 255.
    EXPECT_EQ(bar->maximum(), 0);
    EXPECT_EQ(bar->singleStep(), 1);
    EXPECT_EQ(bar->pageStep(), 5);

    auto* view = child<app::PictureView>("Picture1");
    EXPECT_EQ(view->frameWidth(), 2);
    // The frame takes 2 pixels on each side of the 405 by 259 control, which leaves 401 by 255.
    EXPECT_EQ(view->contentsRect(), QRect(2, 2, 401, 255));
    EXPECT_EQ(view->cursor().shape(), Qt::CrossCursor);
    EXPECT_EQ(form->centralWidget()->cursor().shape(), Qt::ArrowCursor);
    EXPECT_EQ(form->windowPointer(), app::Form1::Pointer::Arrow);
}

TEST_F(StartTest, ViewMeasuresAfterTheStartLayout)
{
    const view::ViewMeasures m = form->measures();
    // The outer width is in window units, in which the control's 405 pixels make 401.02. The inner
    // sizes below are whole pixels, so the two kinds must not be mixed.
    EXPECT_NEAR(m.outerWidth, 401.02, 1e-9);
    EXPECT_EQ(m.innerWidth, 401);
    EXPECT_EQ(m.innerHeight, 255);
    EXPECT_EQ(store.vheight, 10);  // the empty page was laid out
}

TEST_F(StartTest, ViewShowsABlankWhitePage)
{
    const QImage band = viewBand();
    EXPECT_EQ(band.size(), QSize(401, 255));
    EXPECT_TRUE(allWhite(band));
    // What the screen gets: the sunken border around a white inside.
    const QImage shown = child<QWidget>("Picture1")->grab().toImage();
    EXPECT_TRUE(allWhite(shown.copy(2, 2, 401, 255)));
    // The top two rows are the border. If they were white as well, the check above could pass with
    // no frame drawn.
    EXPECT_FALSE(allWhite(shown.copy(0, 0, 405, 2)));
}

TEST_F(StartTest, FocusStartsInText1AndFollowsTheTabOrder)
{
    // QApplication reports a focus widget just for the active window, so the test has to wait for
    // activation before it reads one.
    form->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(form.get()));
    EXPECT_EQ(QApplication::focusWidget(), child<QWidget>("Text1"));
    QStringList visited;
    // The name is noted before Tab is pressed, so the list starts with the control that had the
    // focus at start. Text1 must pass Tab on instead of inserting it, or the list would repeat
    // Text1.
    for (int i = 0; i < 6; ++i) {
        QWidget* focused = QApplication::focusWidget();
        ASSERT_NE(focused, nullptr);
        visited << focused->objectName();
        QTest::keyClick(focused, Qt::Key_Tab);
    }
    EXPECT_EQ(visited,
              (QStringList{u"Text1"_s, u"Picture1"_s, u"VScroll1"_s, u"Text2"_s, u"Text3"_s,
                           u"Text4"_s}));
}

TEST_F(StartTest, MenuBarAsDesigned)
{
    // Separators are actions too, so their names appear in the lists and their places in the menu
    // are checked with the rest.
    auto names = [](const QList<QAction*>& actions) {
        QStringList list;
        for (const QAction* a : actions)
            list << a->objectName();
        return list;
    };
    EXPECT_EQ(names(form->menuBar()->actions()),
              (QStringList{u"files"_s, u"head"_s, u"index"_s, u"help"_s}));
    EXPECT_EQ(names(child<QMenu>("files")->actions()),
              (QStringList{u"open"_s, u"shinki"_s, u"no"_s, u"save"_s, u"saveover"_s, u"no1"_s,
                           u"end"_s}));
    EXPECT_EQ(names(child<QMenu>("help")->actions()),
              (QStringList{u"helpusr"_s, u"no2"_s, u"version"_s}));

    struct Entry {
        const char* name;
        const char* caption;
    };
    // The captions hold Japanese text in UTF-8, so they are decoded with fromUtf8; a Latin-1
    // conversion would garble them.
    for (Entry e : {Entry{"files", "Files"}, Entry{"open", "開く"}, Entry{"shinki", "新規作成"},
                    Entry{"save", "保存"}, Entry{"saveover", "上書き保存"}, Entry{"end", "終了"},
                    Entry{"head", "Head"}, Entry{"index", "Index"}, Entry{"help", "Help"},
                    Entry{"helpusr", "ユーザーヘルプ"}, Entry{"version", "ヴァージョン情報"}}) {
        QAction* a = action(e.name);
        ASSERT_NE(a, nullptr);
        EXPECT_EQ(a->text(), QString::fromUtf8(e.caption)) << e.name;
        EXPECT_FALSE(a->isSeparator()) << e.name;
    }
    for (const char* name : {"no", "no1", "no2"})
        EXPECT_TRUE(action(name)->isSeparator()) << name;
    // Head and Index are commands on the bar, not menus.
    EXPECT_EQ(action("head")->menu(), nullptr);
    EXPECT_EQ(action("index")->menu(), nullptr);
    // The search goes through all levels below the form, so it reaches entries inside the menus as
    // well as those on the bar. An ampersand in a text would mark a mnemonic key, which is why it
    // is ruled out along with shortcuts.
    for (QAction* a : form->findChildren<QAction*>()) {
        EXPECT_TRUE(a->shortcut().isEmpty()) << a->objectName().toStdString();
        EXPECT_FALSE(a->text().contains(QLatin1Char('&'))) << a->objectName().toStdString();
        EXPECT_TRUE(a->isVisible() && a->isEnabled()) << a->objectName().toStdString();
        EXPECT_FALSE(a->isCheckable()) << a->objectName().toStdString();
    }
}

TEST_F(StartTest, StripPicturesHaveTheirSizesAndButtonEdges)
{
    const QImage file = child<app::PictureStrip>("Image1")->picture().toImage();
    const QImage arrows = child<app::PictureStrip>("Image3")->picture().toImage();
    const QImage format = child<app::PictureStrip>("Image2")->picture().toImage();
    EXPECT_EQ(file.size(), QSize(69, 23));
    EXPECT_EQ(arrows.size(), QSize(46, 23));
    EXPECT_EQ(format.size(), QSize(273, 22));
    // Each 23-pixel button ends in a black edge and the next starts with a white
    // highlight, so the pictures line up with the zones at 340 and 680 twips.
    for (const QImage* strip : {&file, &arrows}) {
        // Edges fall at 22, 45 and 68 in the 69-pixel picture and at 22 and 45 in the 46-pixel
        // one. The last edge is the last column, so there is no highlight to read after it.
        for (int edge = 22; edge < strip->width(); edge += 23) {
            EXPECT_EQ(strip->pixelColor(edge, 10), QColor(Qt::black)) << edge;
            if (edge + 1 < strip->width()) {
                EXPECT_EQ(strip->pixelColor(edge + 1, 10), QColor(Qt::white)) << edge;
            }
        }
    }
}

}  // namespace
}  // namespace redadar::test
