// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QWindow>

#include <gtest/gtest.h>

#include "app/bookfiledialog.h"
#include "app/commondialog.h"
#include "windowtest.h"

namespace redadar::test {
namespace {

using app::BookFileDialog;
using app::CommonDialog;

void touch(const QString& path, const QByteArray& bytes = {})
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

QLineEdit* nameBox(QFileDialog& dialog)
{
    return dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
}

// Shows the dialog as the program would and puts the focus in the name box, its text
// selected, as it is when the dialog opens.
void showReady(QFileDialog& dialog)
{
    dialog.show();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&dialog));
    ASSERT_NE(nameBox(dialog), nullptr);
    nameBox(dialog)->setFocus();
    nameBox(dialog)->selectAll();
    ASSERT_TRUE(QTest::qWaitFor([&] { return nameBox(dialog)->hasFocus(); }, 2000));
}

// Keys as the window system delivers them: to the window, so an open completion
// list gets them first, as it does for a person.
void typeIntoWindow(QFileDialog& dialog, const QString& text)
{
    for (QChar c : text)
        QTest::keyClick(dialog.windowHandle(), c.toLatin1());
}

void pressEnter(QFileDialog& dialog)
{
    QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
}

std::optional<QString> chosenOrCancel(QFileDialog& dialog, QString* leftInBox = nullptr)
{
    if (dialog.result() == QDialog::Accepted && !dialog.isVisible())
        return dialog.selectedFiles().value(0);
    if (leftInBox)
        *leftInBox = nameBox(dialog)->text();
    dialog.reject();
    return std::nullopt;
}

class TypedPathTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        QDir(folder.path()).mkdir(QStringLiteral("chapter"));
        touch(book);
        touch(folder.filePath(QStringLiteral("other.fln")));
        // The dialog shows the book's folder, the book's name in the box.
        control.FileName = book;
    }

    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("book.fln"));
    CommonDialog control;
};

TEST_F(TypedPathTest, TheFullPathOrTheNameAloneOpensTheBookEveryTime)
{
    for (const QString& typed : {book, QStringLiteral("book.fln")}) {
        for (int attempt = 0; attempt < 4; ++attempt) {
            SCOPED_TRACE(typed.toStdString() + " #" + std::to_string(attempt));
            QString left;
            control.FileName = book;
            control.setAnswerer([&](QFileDialog& dialog) {
                showReady(dialog);
                typeIntoWindow(dialog, typed);
                pressEnter(dialog);
                return chosenOrCancel(dialog, &left);
            });
            EXPECT_TRUE(control.showOpen(nullptr))
                << "the box was left with: " << left.toStdString();
            EXPECT_EQ(control.FileName, book);
        }
    }
}

// While a path is typed, the dialog's list selects each existing prefix ("/", "/tmp",
// the book's folder) and drops it at the next key, but only while the name box counts
// as focused. Keys that reach the box while its window is not the active one (a window
// manager can move the activation while the completion list holds the keyboard) leave
// those folders selected. Enter in the box must still open the book, not go to the
// first of the folders and empty the box.
TEST_F(TypedPathTest, FoldersLeftSelectedByTypingDoNotTakeTheChoice)
{
    QString left;
    QWidget elsewhere;
    control.setAnswerer([&](QFileDialog& dialog) {
        showReady(dialog);
        QTest::keyClick(dialog.windowHandle(), Qt::Key_Backspace);
        elsewhere.show();
        elsewhere.activateWindow();
        EXPECT_TRUE(QTest::qWaitFor([&] { return !nameBox(dialog)->hasFocus(); }, 2000));
        QTest::keyClicks(nameBox(dialog), book);
        if (QCompleter* completion = nameBox(dialog)->completer())
            completion->popup()->hide();
        dialog.activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(&dialog));
        nameBox(dialog)->setFocus();
        EXPECT_TRUE(QTest::qWaitFor([&] { return nameBox(dialog)->hasFocus(); }, 2000));
        pressEnter(dialog);
        return chosenOrCancel(dialog, &left);
    });
    EXPECT_TRUE(control.showOpen(nullptr)) << "the box was left with: " << left.toStdString();
    EXPECT_EQ(control.FileName, book);
}

// Answers the next message box with the button captioned answer, noting its text.
class Questions {
public:
    explicit Questions(QString answer)
        : answer_(std::move(answer))
    {
        timer_.setInterval(10);
        QObject::connect(&timer_, &QTimer::timeout, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (!box || !box->isVisible())
                return;
            texts.append(box->text());
            QStringList captions;
            QAbstractButton* chosen = nullptr;
            for (QAbstractButton* button : box->buttons()) {
                captions << button->text();
                if (button->text() == answer_)
                    chosen = button;
            }
            buttons = captions;
            ASSERT_NE(chosen, nullptr);
            chosen->click();
        });
        timer_.start();
    }
    void answerWith(QString answer) { answer_ = std::move(answer); }

    QStringList texts;
    QStringList buttons;

private:
    QString answer_;
    QTimer timer_;
};

class SaveOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        touch(existing, "not a book\r\n");
        control.FileName = folder.filePath(QStringLiteral("book.fln"));
    }

    QTemporaryDir folder;
    const QString existing = folder.filePath(QStringLiteral("notes.txt"));
    CommonDialog control;
};

TEST_F(SaveOverTest, NoReturnsToTheDialogAndYesChoosesTheFile)
{
    Questions questions(BookFileDialog::ReplaceNo);
    bool stayedAfterNo = false;
    control.setAnswerer([&](QFileDialog& dialog) {
        showReady(dialog);
        typeIntoWindow(dialog, existing);
        pressEnter(dialog);
        stayedAfterNo = dialog.isVisible() && dialog.result() != QDialog::Accepted;
        questions.answerWith(BookFileDialog::ReplaceYes);
        pressEnter(dialog);
        return chosenOrCancel(dialog);
    });
    EXPECT_TRUE(control.showSave(nullptr));
    EXPECT_TRUE(stayedAfterNo);
    EXPECT_EQ(control.FileName, existing);
    ASSERT_EQ(questions.texts.size(), 2);
    EXPECT_EQ(questions.texts[0], QStringLiteral("notes.txt は既にあります。\n置き換えますか?"));
    EXPECT_EQ(questions.buttons,
              (QStringList{BookFileDialog::ReplaceYes, BookFileDialog::ReplaceNo}));
    // Asking is all the dialog does; the file is untouched until the save writes it.
    EXPECT_EQ(readBytes(existing), QByteArray("not a book\r\n"));
}

TEST_F(SaveOverTest, ANewNameOrAFolderAsksNothing)
{
    QDir(folder.path()).mkdir(QStringLiteral("chapter"));
    Questions questions(BookFileDialog::ReplaceNo);
    const QString fresh = folder.filePath(QStringLiteral("fresh.fln"));
    control.setAnswerer([&](QFileDialog& dialog) {
        showReady(dialog);
        // A folder's name goes into the folder, as the toolkit's dialog does.
        typeIntoWindow(dialog, QStringLiteral("chapter"));
        pressEnter(dialog);
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QDir(dialog.directory()).absolutePath(),
                  QDir(folder.filePath(QStringLiteral("chapter"))).absolutePath());
        nameBox(dialog)->selectAll();
        typeIntoWindow(dialog, fresh);
        pressEnter(dialog);
        return chosenOrCancel(dialog);
    });
    EXPECT_TRUE(control.showSave(nullptr));
    EXPECT_EQ(control.FileName, fresh);
    EXPECT_TRUE(questions.texts.isEmpty());
}

TEST(BookFileDialog, TheQuestionKeepsTheFileOnEscape)
{
    QTemporaryDir folder;
    const QString path = folder.filePath(QStringLiteral("book.fln"));
    bool seen = false;
    QTimer::singleShot(0, [&] {
        ASSERT_TRUE(QTest::qWaitFor(
            [] { return qobject_cast<QMessageBox*>(QApplication::activeModalWidget()); }, 2000));
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        seen = true;
        QTest::keyClick(box, Qt::Key_Escape);
    });
    EXPECT_FALSE(BookFileDialog::askReplace(nullptr, path));
    EXPECT_TRUE(seen);
}

}  // namespace
}  // namespace redadar::test
