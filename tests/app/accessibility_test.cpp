// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// What assistive tools see, through Qt's accessibility interfaces.
#include <QAccessible>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "app/picturestrip.h"
#include "app/pictureview.h"
#include "windowtest.h"

namespace redadar::test {
namespace {

QString nameOf(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

class AccessibilityTest : public WindowTest {
protected:
    QAccessibleInterface* strip(const char* name) const
    {
        return QAccessible::queryAccessibleInterface(child<app::PictureStrip>(name));
    }

    // The strip's button of that name, pressed as a screen reader presses it.
    void press(const char* strip, const char* button)
    {
        QAccessibleInterface* iface = this->strip(strip);
        ASSERT_NE(iface, nullptr);
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* b = iface->child(i);
            if (b->text(QAccessible::Name) == QString::fromUtf8(button)) {
                ASSERT_NE(b->actionInterface(), nullptr);
                b->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
                return;
            }
        }
        ADD_FAILURE() << "no button " << button << " on " << strip;
    }

    QString viewText() const
    {
        QAccessibleInterface* iface =
            QAccessible::queryAccessibleInterface(child<app::PictureView>("Picture1"));
        QAccessibleTextInterface* text = iface ? iface->textInterface() : nullptr;
        return text ? text->text(0, text->characterCount()) : QStringLiteral("<no text>");
    }

    // Index: a title and one line. Page 1: two runs and a picture between; the second
    // run, 50 one-byte characters, is cut into lines of 47 and 3 (a canvas 405 pixels
    // wide holds K = 405 / 8 - 1 = 49 bytes, a line of 1-byte characters K - 2).
    QString writeBook()
    {
        const QString path = tempPath(QStringLiteral("read.fln"));
        writeBytes(path,
                   bookBytes({"<Redadar Document 1.0>",
                              "<head>",
                              "<title=\"Read\">",
                              "<wrote\"\">",
                              "<HMpages=\"1\">",
                              "<HMindex=\"1\">",
                              "<DATE=\"\">",
                              "</head>",
                              "<index>",
                              "<p align=\"c\">",
                              "<font color=\"#000000\" size=\"12\">",
                              "Contents",
                              "</font>",
                              "<p align=\"l\">",
                              "<font color=\"#000000\" size=\"12\">",
                              "One garden",
                              "</font>",
                              "</index>",
                              "<page 1>",
                              "<font color=\"#000000\" size=\"12\">",
                              "Spring",
                              "</font>",
                              "<img src=\"none.bmp\" height=\"20\" width=\"20\">",
                              "<font color=\"#000000\" size=\"12\">",
                              "aaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaaa",
                              "</font>",
                              "</page 1>"}));
        return path;
    }
};

TEST_F(AccessibilityTest, EveryControlOfTheMainWindowHasItsName)
{
    struct Named {
        const char* control;
        const char* name;
    };
    const std::vector<Named> names = {
        {"Text4", "ページ番号"},  {"Text3", "状態"},
        {"Text2", "目次表示"},    {"VScroll1", "ページのスクロール"},
        {"Picture1", "ページ"},   {"Text1", "メモ"},
        {"Image3", "ページ送り"}, {"Image2", "書式"},
        {"Image1", "ファイル"},
    };
    int controls = 0;
    for (QObject* object : form->centralWidget()->children())
        controls += object->isWidgetType();
    EXPECT_EQ(controls, int(names.size())) << "a control without a row here";
    for (const Named& n : names) {
        SCOPED_TRACE(n.control);
        EXPECT_EQ(nameOf(child<QWidget>(n.control)), QString::fromUtf8(n.name));
    }
}

TEST_F(AccessibilityTest, EveryControlOfEveryDialogHasAName)
{
    action("head")->trigger();
    action("version")->trigger();
    action("index")->trigger();
    QTest::mouseClick(child<app::PictureStrip>("Image2"), Qt::LeftButton, {}, QPoint(5, 5));
    const std::vector<QWidget*> dialogs = {form->form2().form(), form->form3().form(),
                                           form->form4().hide(), form->form5().form(),
                                           form->form6().form()};
    for (QWidget* dialog : dialogs) {
        ASSERT_NE(dialog, nullptr);
        for (QObject* object : dialog->children()) {
            if (!object->isWidgetType())
                continue;
            SCOPED_TRACE((dialog->objectName() + "." + object->objectName()).toStdString());
            EXPECT_FALSE(nameOf(object).isEmpty());
        }
    }
    EXPECT_EQ(nameOf(form->form6().form()->findChild<QWidget*>("HScroll2")), QStringLiteral("緑"));
}

TEST_F(AccessibilityTest, MenusAndTheBarsInsideTextBoxesHaveNames)
{
    action("version")->trigger();
    auto* notes = child<QPlainTextEdit>("Text1");
    auto* about = form->form3().form()->findChild<QPlainTextEdit*>("Text1");
    ASSERT_TRUE(notes && about);
    const std::vector<std::pair<QObject*, const char*>> named = {
        {form->menuBar(), "メニューバー"},
        {form->menuBar()->findChild<QMenu*>("files"), "Files"},
        {form->menuBar()->findChild<QMenu*>("help"), "Help"},
        {notes->verticalScrollBar(), "メモのスクロール"},
        {notes->horizontalScrollBar(), "メモの横スクロール"},
        {about->verticalScrollBar(), "ソフトウェアの情報のスクロール"},
        {about->horizontalScrollBar(), "ソフトウェアの情報の横スクロール"},
    };
    for (const auto& [object, name] : named) {
        SCOPED_TRACE(name);
        ASSERT_NE(object, nullptr);
        EXPECT_EQ(nameOf(object), QString::fromUtf8(name));
    }
}

TEST_F(AccessibilityTest, HeadEditorBoxesAreNamedByTheirLabels)
{
    action("head")->trigger();
    QWidget* editor = form->form2().form();
    ASSERT_NE(editor, nullptr);
    const std::vector<std::pair<const char*, const char*>> rows = {
        {"Text1", "Label1"}, {"Text2", "Label2"}, {"Text3", "Label3"},
        {"Text4", "Label4"}, {"Text5", "Label5"}, {"Text6", "Label6"},
    };
    for (const auto& [box, label] : rows) {
        SCOPED_TRACE(box);
        auto* edit = editor->findChild<QLineEdit*>(box);
        auto* caption = editor->findChild<QLabel*>(label);
        ASSERT_TRUE(edit && caption);
        EXPECT_EQ(caption->buddy(), edit);
        EXPECT_FALSE(caption->text().contains('&')) << "no access key";
        EXPECT_EQ(nameOf(edit), caption->text());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
        // The label is the box's Label relation.
        const auto labels = iface->relations(QAccessible::Label);
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.front().first->object(), caption);
    }
    EXPECT_EQ(nameOf(editor->findChild<QLineEdit*>("Text3")), QStringLiteral("著作者"));
}

TEST_F(AccessibilityTest, StripButtonsAreNamedChildrenOverTheirZones)
{
    struct Strip {
        const char* name;
        std::vector<std::pair<const char*, QRect>> buttons;
    };
    const std::vector<Strip> strips = {
        {"Image1",
         {{"新規作成", QRect(0, 0, 23, 23)},
          {"開く", QRect(23, 0, 23, 23)},
          {"上書き保存", QRect(46, 0, 23, 23)}}},
        {"Image3", {{"前のページ", QRect(0, 0, 23, 23)}, {"次のページ", QRect(23, 0, 23, 23)}}},
        {"Image2", {{"色の設定", QRect(0, 0, 273, 22)}}},
    };
    for (const Strip& s : strips) {
        SCOPED_TRACE(s.name);
        auto* widget = child<app::PictureStrip>(s.name);
        QAccessibleInterface* iface = strip(s.name);
        ASSERT_NE(iface, nullptr);
        EXPECT_EQ(iface->role(), QAccessible::ToolBar);
        ASSERT_EQ(iface->childCount(), int(s.buttons.size()));
        for (int i = 0; i < iface->childCount(); ++i) {
            QAccessibleInterface* button = iface->child(i);
            ASSERT_NE(button, nullptr);
            EXPECT_EQ(button->text(QAccessible::Name), QString::fromUtf8(s.buttons[i].first));
            EXPECT_EQ(button->role(), QAccessible::Button);
            EXPECT_EQ(button->parent(), iface);
            EXPECT_EQ(iface->indexOfChild(button), i);
            const QRect onScreen(widget->mapToGlobal(s.buttons[i].second.topLeft()),
                                 s.buttons[i].second.size());
            EXPECT_EQ(button->rect(), onScreen);
            EXPECT_EQ(iface->childAt(onScreen.center().x(), onScreen.center().y()), button);
            EXPECT_EQ(button->actionInterface()->actionNames(),
                      QStringList{QAccessibleActionInterface::pressAction()});
        }
    }
}

TEST_F(AccessibilityTest, PressingAStripButtonRunsItsCommand)
{
    // Open, as the folder button's press does: the file dialog, then the index.
    answer({writeBook()});
    press("Image1", "開く");
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(store.htitle, u"Read");
    EXPECT_EQ(fieldText("Text2"), QStringLiteral("目次"));

    press("Image3", "次のページ");
    EXPECT_EQ(store.pageno, 1);
    EXPECT_EQ(fieldText("Text4"), QStringLiteral("- 1 -"));
    press("Image3", "前のページ");
    EXPECT_EQ(store.pageno, 1);  // page 1 never leads back to the index

    // Save is the overwrite-save: the book's own file, no dialog.
    QFile::remove(tempPath(QStringLiteral("read.fln")));
    press("Image1", "上書き保存");
    EXPECT_EQ(asked.size(), 1u);
    EXPECT_TRUE(QFile::exists(tempPath(QStringLiteral("read.fln"))));

    press("Image2", "色の設定");
    ASSERT_TRUE(form->form6().isLoaded());
    EXPECT_TRUE(form->form6().form()->isVisible());

    press("Image1", "新規作成");
    EXPECT_TRUE(store.htitle.empty());
    ASSERT_TRUE(form->form2().isLoaded());
    EXPECT_TRUE(form->form2().form()->isVisible());
}

TEST_F(AccessibilityTest, ViewReadsThePagesTextLineByLine)
{
    QAccessibleInterface* iface =
        QAccessible::queryAccessibleInterface(child<app::PictureView>("Picture1"));
    ASSERT_NE(iface, nullptr);
    EXPECT_EQ(iface->role(), QAccessible::Document);
    EXPECT_EQ(iface->text(QAccessible::Name), QStringLiteral("ページ"));
    EXPECT_TRUE(iface->state().readOnly);
    EXPECT_TRUE(iface->state().focusable);
    ASSERT_NE(iface->textInterface(), nullptr);
    EXPECT_EQ(viewText(), QString());  // the empty page at start

    openBook(writeBook());
    EXPECT_EQ(viewText(), QStringLiteral("Contents\nOne garden"));

    press("Image3", "次のページ");
    EXPECT_EQ(viewText(), QStringLiteral("Spring\n") + QString(47, 'a') + QStringLiteral("\naaa"));
    QAccessibleTextInterface* text = iface->textInterface();
    EXPECT_EQ(text->characterCount(), 6 + 1 + 47 + 1 + 3);
    EXPECT_EQ(text->text(7, 10), QStringLiteral("aaa"));
    EXPECT_EQ(text->text(-5, 3), QStringLiteral("Spr"));
    EXPECT_EQ(text->text(50, 500), QStringLiteral("aaaa\naaa"));
    // A reader that reads by line gets the page's lines.
    int start = -1;
    int end = -1;
    const QString line = text->textAtOffset(20, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(start, 7);
    EXPECT_TRUE(line.startsWith(QString(47, 'a'))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("Spring")));
    text->setCursorPosition(1000);
    EXPECT_EQ(text->cursorPosition(), text->characterCount());
}

}  // namespace
}  // namespace redadar::test
