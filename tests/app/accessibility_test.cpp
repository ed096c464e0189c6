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
#include <QRegularExpression>
#include <QScrollBar>
#include <QTest>

#include <functional>

#include "app/picturestrip.h"
#include "app/pictureview.h"
#include "windowtest.h"

using namespace Qt::Literals::StringLiterals;

namespace redadar::test {
namespace {

// An object without an accessible interface and one without a name both give an empty string, so a
// caller that expects a name, or checks that it is not empty, fails for either.
QString nameOf(QObject* object)
{
    QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(object);
    return iface ? iface->text(QAccessible::Name) : QString();
}

class AccessibilityTest : public WindowTest {
protected:
    // Qt keeps the interface in its own cache, so callers use the pointer and never delete it.
    QAccessibleInterface* strip(const char* name) const
    {
        return QAccessible::queryAccessibleInterface(child<app::PictureStrip>(name));
    }

    // The strip's button of that name, pressed as a screen reader presses it; then
    // the command that the press queued runs, as the event loop would run it.
    void press(const char* strip, const char* button)
    {
        // A failed ASSERT inside pressOnly returns only from pressOnly. The queue is still run and
        // the test carries on, so the expectations after a press report on the unpressed state
        // too.
        pressOnly(strip, button);
        runQueued();
    }

    // Queued calls travel as MetaCall events, and a null receiver takes those of every object in
    // this thread. Other posted events, such as layout requests, stay in the queue, so a test that
    // needs them must process events itself.
    static void runQueued() { QCoreApplication::sendPostedEvents(nullptr, QEvent::MetaCall); }

    // Finds the button by comparing accessible names and leaves its command in the queue, so a
    // test can look at the state between the press and the command. The return type must stay
    // void, since the ASSERT macros return without a value.
    void pressOnly(const char* strip, const char* button)
    {
        // The parameter hides the member function of the same name, hence the explicit this.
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

    // Reads the whole page through the text interface, from 0 to its character count. A missing
    // interface gives a marker and not an empty string, because an empty string is the right
    // answer for an empty page.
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
        QString path = tempPath(QStringLiteral("read.fln"));
        // Nothing here creates none.bmp. The picture tag adds no character to the page's text, but
        // it separates the two runs, so they are read as two paragraphs.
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
    // Direct widget children only are counted, so a control added to the window without a row in
    // the list fails here, while the scroll bars inside text boxes do not count.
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
    // These triggers and the click on the colour strip come before the list is built, since the
    // list takes the dialogs' widgets as they are at that moment, and a null one stops the test.
    action("head")->trigger();
    action("version")->trigger();
    action("index")->trigger();
    QTest::mouseClick(child<app::PictureStrip>("Image2"), Qt::LeftButton, {}, QPoint(5, 5));
    // The fourth entry comes from hide(), which yields a widget for the list just as form() does
    // for the other dialogs.
    const std::vector<QWidget*> dialogs = {form->form2().form(), form->form3().form(),
                                           form->form4().hide(), form->form5().form(),
                                           form->form6().form()};
    for (QWidget* dialog : dialogs) {
        ASSERT_NE(dialog, nullptr);
        // The list of children also holds objects that are not widgets, which are skipped. As
        // above, only direct children are visited.
        for (QObject* object : dialog->children()) {
            if (!object->isWidgetType())
                continue;
            SCOPED_TRACE((dialog->objectName() + u"."_s + object->objectName()).toStdString());
            EXPECT_FALSE(nameOf(object).isEmpty());
        }
    }
    // The loop accepts whatever name is not empty; this line pins one scroll bar to its exact
    // name.
    EXPECT_EQ(nameOf(form->form6().form()->findChild<QWidget*>(u"HScroll2"_s)),
              QStringLiteral("緑"));
}

// These objects lie deeper than the direct children that the two tests above walk through, so they
// are named one by one. A findChild that finds nothing gives null, which the loop's ASSERT reports
// under the expected name.
TEST_F(AccessibilityTest, MenusAndTheBarsInsideTextBoxesHaveNames)
{
    action("version")->trigger();
    auto* notes = child<QPlainTextEdit>("Text1");
    auto* about = form->form3().form()->findChild<QPlainTextEdit*>(u"Text1"_s);
    ASSERT_TRUE(notes && about);
    const std::vector<std::pair<QObject*, const char*>> named = {
        {form->menuBar(), "メニューバー"},
        {form->menuBar()->findChild<QMenu*>(u"files"_s), "Files"},
        {form->menuBar()->findChild<QMenu*>(u"help"_s), "Help"},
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

// A label's buddy is what Qt uses to name the box and to relate the two, so the test follows that
// chain from the buddy to the box's name and then to its Label relation.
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
        auto* edit = editor->findChild<QLineEdit*>(QLatin1String(box));
        auto* caption = editor->findChild<QLabel*>(QLatin1String(label));
        ASSERT_TRUE(edit && caption);
        EXPECT_EQ(caption->buddy(), edit);
        // In a label with a buddy, an ampersand would mark the next letter as a shortcut and would
        // also stand in the raw text that the name is compared with.
        EXPECT_FALSE(caption->text().contains(u'&')) << "no access key";
        EXPECT_EQ(nameOf(edit), caption->text());
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(edit);
        // The label is the box's Label relation.
        const auto labels = iface->relations(QAccessible::Label);
        // Exactly one label is required, and the ASSERT also keeps front() from being called on an
        // empty list.
        ASSERT_EQ(labels.size(), 1);
        EXPECT_EQ(labels.front().first->object(), caption);
    }
    // The loop only compares name with caption, which two empty strings would satisfy as well;
    // this fixes one of the names to a real text.
    EXPECT_EQ(nameOf(editor->findChild<QLineEdit*>(u"Text3"_s)), QStringLiteral("著作者"));
}

// The zones are written in the strip's own coordinates and are moved to the screen before
// comparing, because accessible rectangles are in screen coordinates. The size stays as it is.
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
            // Parent, index and child must agree in both directions, as a screen reader walks the
            // tree either way.
            EXPECT_EQ(iface->indexOfChild(button), i);
            const QRect onScreen(widget->mapToGlobal(s.buttons[i].second.topLeft()),
                                 s.buttons[i].second.size());
            EXPECT_EQ(button->rect(), onScreen);
            // Hit testing must lead back to the same button. For the second zone of Image1, x runs
            // from 23 to 45, so the point tried is 34 pixels from the strip's left edge.
            EXPECT_EQ(iface->childAt(onScreen.center().x(), onScreen.center().y()), button);
            EXPECT_EQ(button->actionInterface()->actionNames(),
                      QStringList{QAccessibleActionInterface::pressAction()});
        }
    }
}

// One book is carried through all the steps, so their order matters: opening comes first because
// turning and saving need a book, and the new book comes last because it empties the store.
TEST_F(AccessibilityTest, PressingAStripButtonRunsItsCommand)
{
    // Open, as the folder button's press does: the file dialog, then the index.
    answer({writeBook()});
    press("Image1", "開く");
    // Counts the file dialogs asked for so far. It is still 1 after the save below, which shows
    // that the save asked for no name.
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
    // The empty string matters here: a missing text interface would give the marker of viewText
    // instead.
    EXPECT_EQ(viewText(), QString());  // the empty page at start

    openBook(writeBook());
    EXPECT_EQ(viewText(), QStringLiteral("Contents\nOne garden"));

    press("Image3", "次のページ");
    EXPECT_EQ(viewText(), QStringLiteral("Spring\n") + QString(47, u'a') + QStringLiteral("\naaa"));
    QAccessibleTextInterface* text = iface->textInterface();
    // Counts the two line breaks as characters: "Spring" is 0 to 5, a break is 6, the long line is
    // 7 to 53, a break is 54 and the rest is 55 to 57, 58 in all.
    EXPECT_EQ(text->characterCount(), 6 + 1 + 47 + 1 + 3);
    EXPECT_EQ(text->text(7, 10), QStringLiteral("aaa"));
    // A start below 0 is taken as 0, and in the next line an end past 58 is taken as 58. From 50
    // that leaves four letters of the long line, the break and the last three.
    EXPECT_EQ(text->text(-5, 3), QStringLiteral("Spr"));
    EXPECT_EQ(text->text(50, 500), QStringLiteral("aaaa\naaa"));
    // A reader that reads by line gets the page's lines.
    int start = -1;
    int end = -1;
    const QString line = text->textAtOffset(20, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(start, 7);
    // Only the beginning is compared, so the line may or may not carry its break at the end.
    EXPECT_TRUE(line.startsWith(QString(47, u'a'))) << line.toStdString();
    EXPECT_FALSE(line.contains(QStringLiteral("Spring")));
    // A cursor set past the end stops at the end, 58, and not at the last character, 57.
    text->setCursorPosition(1000);
    EXPECT_EQ(text->cursorPosition(), text->characterCount());
    // A paragraph is a text run's lines: the wrapped run reads as one.
    int paraStart = -1;
    int paraEnd = -1;
    // Offset 56 lies in the short last line, yet the unit begins with the long line at 7, since
    // the break at 54 comes from wrapping and does not end the run.
    EXPECT_EQ(text->textAtOffset(56, QAccessible::ParagraphBoundary, &paraStart, &paraEnd),
              QString(47, u'a') + QStringLiteral("\naaa"));
    EXPECT_EQ(text->textAtOffset(2, QAccessible::ParagraphBoundary, &paraStart, &paraEnd),
              QStringLiteral("Spring\n"));
    // The run has no full stop, so the sentence around offset 30 extends over the whole wrapped
    // run.
    EXPECT_EQ(text->textAtOffset(30, QAccessible::SentenceBoundary, &paraStart, &paraEnd),
              QString(47, u'a') + QStringLiteral("\naaa"));
}

// Every text box of the main window and the dialogs, with whether it takes typing.
struct Box {
    // Belongs to its form. It is null where findChild found no such box, so it is checked before
    // use.
    QWidget* widget;
    bool writable;
};

// Needs the head editor, the version dialog and the colour dialog to be loaded already, as it
// searches their widgets without checking them for null. Each row states by hand whether the box
// takes typing, which the tests then hold against the accessible state.
std::vector<Box> everyTextBox(app::Form1& form)
{
    std::vector<Box> boxes;
    QWidget* area = form.centralWidget();
    for (const char* name : {"Text2", "Text3", "Text4"})
        boxes.push_back({area->findChild<QLineEdit*>(QLatin1String(name)), false});
    boxes.push_back({area->findChild<QPlainTextEdit*>(u"Text1"_s), true});
    QWidget* editor = form.form2().form();
    boxes.push_back({editor->findChild<QLineEdit*>(u"Text1"_s), false});
    for (const char* name : {"Text2", "Text3", "Text4", "Text5", "Text6"})
        boxes.push_back({editor->findChild<QLineEdit*>(QLatin1String(name)), true});
    boxes.push_back({form.form3().form()->findChild<QPlainTextEdit*>(u"Text1"_s), false});
    boxes.push_back({form.form6().form()->findChild<QLineEdit*>(u"Text1"_s), true});
    return boxes;
}

// Whatever is not a QLineEdit is cast without a check, so a box of a third type in everyTextBox
// needs a branch here and in fill.
QString valueOf(QWidget* box)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        return line->text();
    return static_cast<QPlainTextEdit*>(box)->toPlainText();
}

// Sets the text from the program side, which read-only boxes accept too; this is how they get a
// known content before an edit is tried on them.
void fill(QWidget* box, const QString& text)
{
    if (auto* line = qobject_cast<QLineEdit*>(box))
        line->setText(text);
    else
        static_cast<QPlainTextEdit*>(box)->setPlainText(text);
}

class TextBoxAccessibilityTest : public AccessibilityTest {
protected:
    // The three dialogs are opened before the boxes are collected, because everyTextBox reaches
    // into each of them.
    void SetUp() override
    {
        AccessibilityTest::SetUp();
        action("head")->trigger();
        action("version")->trigger();
        QTest::mouseClick(child<app::PictureStrip>("Image2"), Qt::LeftButton, {}, QPoint(5, 5));
        boxes = everyTextBox(*form);
    }
    std::vector<Box> boxes;
};

TEST_F(TextBoxAccessibilityTest, EveryBoxAnswersEveryUnitAroundEveryOffset)
{
    // Seventeen characters: the Japanese sentence with its full stop is 0 to 8 and "Next one" is 9
    // to 16. The offsets tried below are the start, the particle at 3, the first letter after the
    // full stop and the last character.
    const QString text = QString::fromUtf8("日本語のテキスト。Next one");
    const std::vector<QAccessible::TextBoundaryType> kinds = {
        QAccessible::CharBoundary, QAccessible::WordBoundary, QAccessible::SentenceBoundary,
        QAccessible::LineBoundary, QAccessible::ParagraphBoundary};
    for (const Box& box : boxes) {
        ASSERT_NE(box.widget, nullptr);
        SCOPED_TRACE(
            (box.widget->window()->objectName() + u"."_s + box.widget->objectName()).toStdString());
        fill(box.widget, text);
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box.widget);
        QAccessibleTextInterface* reading = iface->textInterface();
        ASSERT_NE(reading, nullptr);
        const int size = reading->characterCount();
        ASSERT_EQ(reading->text(0, size), valueOf(box.widget));
        for (QAccessible::TextBoundaryType kind : kinds) {
            for (int offset : {0, 3, 9, size - 1}) {
                SCOPED_TRACE(testing::Message() << "kind " << int(kind) << " at " << offset);
                int start = -1;
                int end = -1;
                const QString unit = reading->textAtOffset(offset, kind, &start, &end);
                // A unit is the half-open range from start to end and must contain the offset. If
                // the call leaves both at -1, this fails as well.
                ASSERT_TRUE(start <= offset && offset < end);
                EXPECT_EQ(unit, reading->text(start, end));
                int afterStart = -1;
                int afterEnd = -1;
                reading->textAfterOffset(offset, kind, &afterStart, &afterEnd);
                // Units follow each other without a gap, so the next one starts where this one
                // ends. A unit that reaches the end of the text has no next one to compare.
                if (end < size) {
                    EXPECT_EQ(afterStart, end);
                }
            }
        }
        int start = -1;
        int end = -1;
        // Japanese has no spaces between words, so the word ends where the script changes: 0 to 2
        // is the first word, 3 is the particle, and offset 5 lies in the katakana word from 4 to
        // 7.
        EXPECT_EQ(reading->textAtOffset(0, QAccessible::WordBoundary, &start, &end),
                  QString::fromUtf8("日本語"));
        EXPECT_EQ(reading->textAtOffset(5, QAccessible::WordBoundary, &start, &end),
                  QString::fromUtf8("テキスト"));
        EXPECT_EQ(reading->textAtOffset(0, QAccessible::SentenceBoundary, &start, &end),
                  QString::fromUtf8("日本語のテキスト。"));
    }
}

// Tries both ways of editing: setting the value as a whole, and the editable text interface, which
// a read-only box must not offer at all.
TEST_F(TextBoxAccessibilityTest, ReadOnlyBoxesRefuseEditsAsTheyRefuseTyping)
{
    for (const Box& box : boxes) {
        SCOPED_TRACE(
            (box.widget->window()->objectName() + u"."_s + box.widget->objectName()).toStdString());
        fill(box.widget, QStringLiteral("abc"));
        QAccessibleInterface* iface = QAccessible::queryAccessibleInterface(box.widget);
        EXPECT_EQ(iface->state().readOnly, !box.writable);
        EXPECT_EQ(iface->state().editable, box.writable);
        iface->setText(QAccessible::Value, QStringLiteral("xyz"));
        EXPECT_EQ(valueOf(box.widget), box.writable ? QStringLiteral("xyz") : QStringLiteral("abc"));
        QAccessibleEditableTextInterface* editing = iface->editableTextInterface();
        ASSERT_EQ(editing != nullptr, box.writable);
        if (!editing)
            continue;
        // The end offset is exclusive, so "xyz" loses only its y. Deleting 0 to 1 then leaves
        // "Qz", and the insertion at 2 is at its very end.
        editing->replaceText(1, 2, QStringLiteral("Q"));
        EXPECT_EQ(valueOf(box.widget), QStringLiteral("xQz"));
        editing->deleteText(0, 1);
        editing->insertText(2, QStringLiteral("!"));
        EXPECT_EQ(valueOf(box.widget), QStringLiteral("Qz!"));
    }
    // A head field's own checks hold for text put in through the interface.
    QWidget* title = form->form2().form()->findChild<QLineEdit*>(u"Text2"_s);
    fill(title, QString());
    QAccessible::queryAccessibleInterface(title)->editableTextInterface()->insertText(
        0, QStringLiteral("a<b>c"));
    // Angle brackets delimit the tags of a book, and the title box drops them from inserted text
    // just as the test expects: five characters go in and three remain.
    EXPECT_EQ(valueOf(title), QStringLiteral("abc"));
}

TEST_F(TextBoxAccessibilityTest, LinesOfTheNotesAreTheLinesItShows)
{
    auto* notes = child<QPlainTextEdit>("Text1");
    // Long enough to wrap more than once in the notes area's width, whatever the font, then a
    // second paragraph.
    const QString first = QString(160, u'w').replace(QRegularExpression(QStringLiteral("(w{4})")),
                                                     QStringLiteral("\\1 "));
    fill(notes, first + QStringLiteral("\nend"));
    // Lets pending resize and layout events run, so that the lines asked for below are those of
    // the finished layout.
    QCoreApplication::processEvents();
    QAccessibleTextInterface* reading = QAccessible::queryAccessibleInterface(notes)->textInterface();
    int start = -1;
    int end = -1;
    reading->textAtOffset(0, QAccessible::LineBoundary, &start, &end);
    EXPECT_EQ(start, 0);
    ASSERT_LT(end, int(first.size())) << "the first paragraph wraps";
    // The next line starts where the first ends, inside the same paragraph.
    int nextStart = -1;
    int nextEnd = -1;
    reading->textAfterOffset(0, QAccessible::LineBoundary, &nextStart, &nextEnd);
    EXPECT_EQ(nextStart, end);
    reading->textAtOffset(0, QAccessible::ParagraphBoundary, &start, &end);
    // The paragraph includes its closing break, so it ends at 201, where the second paragraph
    // begins.
    EXPECT_EQ(end, int(first.size()) + 1);
    // The character under a character's own box is that character.
    for (int offset : {0, 6, int(first.size()) + 2}) {
        const QRect box = reading->characterRect(offset);
        ASSERT_FALSE(box.isEmpty()) << offset;
        EXPECT_EQ(reading->offsetAtPoint(box.center()), offset);
    }
}

// A command that opens a dialog would otherwise keep the assistive tool's call waiting until the
// dialog closes. The count of dialogs asked for is therefore read twice, after the bare press and
// after the queue has run.
TEST_F(AccessibilityTest, PressesReturnBeforeTheirCommandRuns)
{
    // 開く on the strip and in the menu: the file dialog is asked for only once the
    // event loop runs, after the tool's call has returned.
    answer({writeBook(), writeBook()});
    pressOnly("Image1", "開く");
    EXPECT_EQ(asked.size(), 0u);
    runQueued();
    EXPECT_EQ(asked.size(), 1u);

    QAccessibleInterface* bar = QAccessible::queryAccessibleInterface(form->menuBar());
    ASSERT_NE(bar, nullptr);
    QAccessibleInterface* files = nullptr;
    for (int i = 0; i < bar->childCount(); ++i)
        if (bar->child(i)->text(QAccessible::Name) == QStringLiteral("Files"))
            files = bar->child(i);
    ASSERT_NE(files, nullptr);
    EXPECT_EQ(files->role(), QAccessible::MenuItem);
    // The entry in the bar and the menu it opens are two levels: the entry has the menu as its one
    // child, and the commands are the children of that menu.
    ASSERT_EQ(files->childCount(), 1);
    QAccessibleInterface* menu = files->child(0);
    // The two empty names are the separators. They count as children, so 保存 is child 3.
    const std::vector<const char*> entries = {"開く", "新規作成", "", "保存", "上書き保存", "",
                                              "終了"};
    ASSERT_EQ(menu->childCount(), int(entries.size()));
    for (int i = 0; i < menu->childCount(); ++i) {
        EXPECT_EQ(menu->child(i)->text(QAccessible::Name), QString::fromUtf8(entries[i]));
        EXPECT_EQ(menu->child(i)->parent(), menu);
    }
    QAccessibleInterface* open = menu->child(0);
    ASSERT_NE(open->actionInterface(), nullptr);
    EXPECT_EQ(open->actionInterface()->actionNames(),
              QStringList{QAccessibleActionInterface::pressAction()});
    open->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(asked.size(), 1u);
    runQueued();
    EXPECT_EQ(asked.size(), 2u);
    // The title comes from the book read by the queued command, so the menu entry did the same
    // work as the strip's button.
    EXPECT_EQ(store.htitle, u"Read");

    // 保存 always asks for a name; the press alone asks nothing yet.
    menu->child(3)->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(asked.size(), 2u);
    runQueued();
    EXPECT_EQ(asked.size(), 3u);
}

TEST_F(AccessibilityTest, PageCharactersHaveTheBoxesTheyArePaintedIn)
{
    openBook(writeBook());
    press("Image3", "次のページ");
    auto* view = child<app::PictureView>("Picture1");
    QAccessibleTextInterface* text = QAccessible::queryAccessibleInterface(view)->textInterface();
    ASSERT_EQ(text->characterCount(), 58);
    const QImage band = viewBand();
    // Character boxes are in screen coordinates and the band starts at the corner of the view's
    // contents, so subtracting this point turns a box into a place on the band.
    const QPoint inner = view->mapToGlobal(view->contentsRect().topLeft());
    // Characters of a line stand side by side, 8 pixels apart (the half-width
    // characters of the page font), one line box high.
    const QRect s = text->characterRect(0);
    const QRect p = text->characterRect(1);
    EXPECT_EQ(p.left() - s.left(), 8);
    EXPECT_EQ(p.top(), s.top());
    EXPECT_EQ(s.width(), 8);
    const QRect secondLine = text->characterRect(7);
    // The bottom of a QRect is its last row, so touching boxes would differ by one; the lines may
    // also lie further apart, as the picture stands between these two.
    EXPECT_GE(secondLine.top(), s.bottom());
    EXPECT_EQ(text->characterRect(8).left() - secondLine.left(), 8);
    for (int offset = 0; offset < text->characterCount(); ++offset) {
        const QRect box = text->characterRect(offset);
        SCOPED_TRACE(offset);
        ASSERT_TRUE(box.isValid());
        // A line break must have a valid box as well, but nothing is painted for it, so the ink
        // check passes over it.
        if (text->text(offset, offset + 1) == QStringLiteral("\n"))
            continue;
        // What is painted under the box is the character: ink there, and the offset
        // at its middle is its own.
        const QRect onBand = box.translated(-inner).intersected(band.rect());
        // A box that lies wholly outside the band has no pixels to look at.
        if (onBand.isEmpty())
            continue;
        EXPECT_FALSE(allWhite(band.copy(onBand)));
        EXPECT_EQ(text->offsetAtPoint(box.center()), offset);
    }
    // No character lies at this point of the view, and the answer is -1 and not the nearest
    // character.
    EXPECT_EQ(text->offsetAtPoint(inner + QPoint(390, 250)), -1);  // white space below

    // A band one step further down moves the boxes up with the text.
    const QRect before = text->characterRect(20);
    form->shadow(1);
    EXPECT_EQ(text->characterRect(20), before.translated(0, -10));
    // The boxes went up by 10 pixels, so the same character is now found 10 pixels above its old
    // middle. Painting and hit testing have to follow the scroll position together.
    EXPECT_EQ(text->offsetAtPoint(before.center() - QPoint(0, 10)), 20);
}

}  // namespace
}  // namespace redadar::test
