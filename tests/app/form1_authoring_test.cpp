// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// A new book from start to file, and the head editor beside the main window's commands.
#include <QApplication>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTest>

#include "dialogs/form2.h"
#include "windowtest.h"

using namespace Qt::Literals::StringLiterals;

namespace redadar::test {
namespace {

class AuthoringTest : public WindowTest {
protected:
    dialogs::Form2* editor() { return form->form2().form(); }
    QLineEdit* box(const char* name)
    {
        return editor()->findChild<QLineEdit*>(QString::fromLatin1(name));
    }
    void type(const char* name, const QString& text)
    {
        QLineEdit* b = box(name);
        b->setFocus();
        b->selectAll();
        QTest::keyClick(b, Qt::Key_Delete);
        // Keys for ASCII; what is not on the keyboard comes, as it does for a user, from
        // the input method.
        for (const QChar c : text) {
            if (c.unicode() < 0x80) {
                QTest::keyClick(b, c.toLatin1());
            } else {
                QInputMethodEvent commit;
                commit.setCommitString(QString(c));
                QApplication::sendEvent(b, &commit);
            }
        }
    }
    void click(const char* name)
    {
        auto* button = editor()->findChild<QPushButton*>(QString::fromLatin1(name));
        QTest::mouseClick(button, Qt::LeftButton);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

TEST_F(AuthoringTest, NewBookHeadSaveAndOpenAgain)
{
    action("shinki")->trigger();
    ASSERT_NE(editor(), nullptr);
    ASSERT_TRUE(editor()->isVisible());
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("Redadar Document 1.0"));
    type("Text2", QStringLiteral("庭の本"));
    type("Text3", QStringLiteral("山田"));
    type("Text4", QStringLiteral("3"));
    type("Text5", QStringLiteral("2"));
    type("Text6", QStringLiteral("2026/12/20"));
    click("Command1");
    EXPECT_FALSE(form->form2().isLoaded());

    // Overwrite-save of a book without a file asks for a name, once.
    const QString path = tempPath(u"new.fln"_s);
    answer({path});
    action("saveover")->trigger();
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].mode, QFileDialog::AcceptSave);
    // Exactly the seven head lines, in Shift-JIS (庭の本 = 92EB 82CC 967B, 山田 = 8E52 9363).
    EXPECT_EQ(readBytes(path),
              QByteArray("<Redadar Document 1.0>\r\n<head>\r\n"
                         "<title=\"\x92\xEB\x82\xCC\x96\x7B\">\r\n"
                         "<wrote\"\x8E\x52\x93\x63\">\r\n<HMpages=\"3\">\r\n"
                         "<HMindex=\"2\">\r\n<DATE=\"2026/12/20\">\r\n"));
    action("saveover")->trigger();
    EXPECT_EQ(asked.size(), 1u);  // the second time it writes there without asking

    // Another book in between, then the new one again: the head editor shows what was typed.
    openBook(fixturePath("example.fln"));
    openBook(path);
    EXPECT_EQ(fieldText("Text3"), QStringLiteral("庭の本"));
    action("head")->trigger();
    ASSERT_NE(editor(), nullptr);
    EXPECT_EQ(box("Text1")->text(), QStringLiteral("Redadar Document 1.0"));
    EXPECT_EQ(box("Text2")->text(), QStringLiteral("庭の本"));
    EXPECT_EQ(box("Text3")->text(), QStringLiteral("山田"));
    EXPECT_EQ(box("Text4")->text(), QStringLiteral("3"));
    EXPECT_EQ(box("Text5")->text(), QStringLiteral("2"));
    EXPECT_EQ(box("Text6")->text(), QStringLiteral("2026/12/20"));
}

TEST_F(AuthoringTest, CancelThenNewShowsTheOldTextsAndOkStoresThem)
{
    openBook(fixturePath("example.fln"));
    action("head")->trigger();
    type("Text2", QStringLiteral("Edited"));
    click("Command2");
    ASSERT_TRUE(form->form2().isLoaded());
    EXPECT_FALSE(editor()->isVisible());
    EXPECT_TRUE(store.htitle.empty());

    action("shinki")->trigger();
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(box("Text2")->text(), QStringLiteral("Edited"));
    EXPECT_EQ(box("Text4")->text(), QStringLiteral("2"));
    EXPECT_EQ(store.doclen[1], 0);
    click("Command1");
    EXPECT_EQ(store.htitle, u"Edited");
    EXPECT_EQ(store.hpages, u"2");
    EXPECT_EQ(segmentCount(store.doclen), 7);
}

TEST_F(AuthoringTest, OkWritesTheBoxesIntoABookOpenedMeanwhile)
{
    action("head")->trigger();
    type("Text2", QStringLiteral("Kept title"));
    openBook(fixturePath("example.fln"));
    // Opening did not refresh the boxes, nor hide the editor.
    EXPECT_TRUE(editor()->isVisible());
    EXPECT_EQ(box("Text2")->text(), QStringLiteral("Kept title"));
    click("Command1");
    EXPECT_EQ(store.htitle, u"Kept title");
    EXPECT_TRUE(store.hpages.empty());  // the boxes were empty when the editor loaded
    // Everything after the head is the opened book's.
    EXPECT_EQ(segmentCount(store.doclen), 29);
    EXPECT_NE(store.doctext.find(u"Second chapter"), std::u16string::npos);
}

TEST_F(AuthoringTest, OkOnAShownPageKeepsItsPictureAndLetsTheOldTextGo)
{
    openBook(samplePath("sample.fln"));
    // The arrow strip's forward half: onto page 1, text and a picture.
    QTest::mouseClick(child<QWidget>("Image3"), Qt::LeftButton, {}, QPoint(30, 11));
    ASSERT_EQ(store.pageno, 1);
    const QImage shown = viewBand();
    std::weak_ptr<const std::u16string> old = store.doctext.share();
    action("head")->trigger();
    type("Text2", QStringLiteral("A much longer title than before"));
    click("Command1");
    EXPECT_EQ(store.htitle, u"A much longer title than before");
    EXPECT_TRUE(old.expired()) << "the view keeps the text from before the head changed";
    // Shown again, and scrolled, the page is the one read before.
    child<QScrollBar>("VScroll1")->setValue(1);
    child<QScrollBar>("VScroll1")->setValue(0);
    EXPECT_EQ(viewBand(), shown);
}

TEST_F(AuthoringTest, RefusedCharactersNeverReachTheFile)
{
    action("shinki")->trigger();
    type("Text2", QStringLiteral("a<b>c€"));
    EXPECT_EQ(box("Text2")->text(), QStringLiteral("abc"));
    click("Command1");
    const QString path = tempPath(u"refused.fln"_s);
    answer({path});
    action("save")->trigger();
    EXPECT_TRUE(readBytes(path).contains("<title=\"abc\">\r\n"));
}

}  // namespace
}  // namespace redadar::test
