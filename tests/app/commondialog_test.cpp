// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QAbstractItemModel>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QListView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include "app/commondialog.h"
#include "windowtest.h"

using namespace Qt::Literals::StringLiterals;

namespace redadar::test {
namespace {

using app::CommonDialog;

// Checks how CommonDialog sets up a QFileDialog and what it does with the answer. Three tests call
// configure() on a dialog they own and read back its options, folder and listed names, so no modal
// loop runs. The other two go through showOpen() and showSave(), ended either by an installed
// answerer or by a timer acting as the person at the dialog. In both, FileName carries the
// starting path in and the chosen path out.
void touch(const QString& path)
{
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
}

TEST(CommonDialog, FilterAndModes)
{
    EXPECT_EQ(CommonDialog::Filter, QStringLiteral("Folian Files(*.fln)|*.fln"));
    CommonDialog control;
    for (CommonDialog::Mode mode : {CommonDialog::Mode::Open, CommonDialog::Mode::Save}) {
        QFileDialog dialog;
        control.configure(dialog, mode);
        // Of the text "Folian Files(*.fln)|*.fln", the dialog gets just the part before the bar,
        // which already holds the pattern in Qt's form.
        EXPECT_EQ(dialog.nameFilters(), QStringList{QStringLiteral("Folian Files(*.fln)")});
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        EXPECT_FALSE(dialog.filter() & QDir::CaseSensitive);
        EXPECT_TRUE(dialog.defaultSuffix().isEmpty());
        if (mode == CommonDialog::Mode::Open) {
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptOpen);
            EXPECT_EQ(dialog.fileMode(), QFileDialog::ExistingFile);
        } else {
            EXPECT_EQ(dialog.acceptMode(), QFileDialog::AcceptSave);
            EXPECT_TRUE(dialog.testOption(QFileDialog::DontConfirmOverwrite));
        }
    }
}

TEST(CommonDialog, StartsFromTheCurrentPath)
{
    QTemporaryDir folder;
    CommonDialog control;
    control.FileName = folder.filePath(QStringLiteral("book.fln"));
    QFileDialog dialog;
    control.configure(dialog, CommonDialog::Mode::Save);
    EXPECT_EQ(dialog.directory().absolutePath(), QDir(folder.path()).absolutePath());
    // value(0) yields an empty string for an empty list, so a missing selection fails the
    // comparison instead of stopping the run.
    EXPECT_EQ(dialog.selectedFiles().value(0), control.FileName);
}

TEST(CommonDialog, ListsBookNamesInAnyLetterCase)
{
    QTemporaryDir folder;
    for (const char* name : {"a.fln", "BOOK.FLN", "Mixed.Fln", "notes.txt", "book.fln.bak", "fln"})
        touch(folder.filePath(QString::fromLatin1(name)));
    QDir(folder.path()).mkdir(QStringLiteral("chapter"));

    CommonDialog control;
    control.FileName = folder.filePath(QStringLiteral("a.fln"));
    QFileDialog dialog;
    control.configure(dialog, CommonDialog::Mode::Open);
    dialog.show();
    auto* list = dialog.findChild<QListView*>(QStringLiteral("listView"));
    ASSERT_NE(list, nullptr);
    // The root index is read afresh on each call because the file model fills in the background.
    // Sorting removes any dependence on the view's order; it is case-sensitive, so capitals come
    // before small letters.
    auto listed = [&] {
        QStringList names;
        const QModelIndex root = list->rootIndex();
        for (int row = 0; row < list->model()->rowCount(root); ++row)
            names << list->model()->index(row, 0, root).data().toString();
        names.sort();
        return names;
    };
    // Waiting for at least four names, not exactly four, lets a wrongly listed fifth one reach the
    // exact comparison below.
    EXPECT_TRUE(QTest::qWaitFor([&] { return listed().size() >= 4; }, 5000));
    QTest::qWait(100);  // let the folder finish loading
    EXPECT_EQ(listed(), (QStringList{u"BOOK.FLN"_s, u"Mixed.Fln"_s, u"a.fln"_s, u"chapter"_s}));
}

TEST(CommonDialog, FileNameChangesOnlyWhenANameIsChosen)
{
    CommonDialog control;
    control.FileName = QStringLiteral("/books/old.fln");
    std::optional<QString> reply;
    // The answerer captures reply by reference, so each assignment below changes the next answer
    // without installing it again.
    control.setAnswerer([&](QFileDialog&) { return reply; });

    reply = std::nullopt;
    EXPECT_FALSE(control.showOpen(nullptr));
    EXPECT_EQ(control.FileName, QStringLiteral("/books/old.fln"));
    // An empty string is still an engaged optional, yet it must count as no choice, just like
    // nullopt.
    reply = QString();
    EXPECT_FALSE(control.showSave(nullptr));
    EXPECT_EQ(control.FileName, QStringLiteral("/books/old.fln"));
    reply = QStringLiteral("/books/new");
    EXPECT_TRUE(control.showSave(nullptr));
    EXPECT_EQ(control.FileName, QStringLiteral("/books/new"));  // no extension added
}

TEST(CommonDialog, WithoutAnAnswererAPersonEndsTheDialog)
{
    QTemporaryDir folder;
    const QString book = folder.filePath(QStringLiteral("chosen.fln"));
    // Open mode accepts existing files only, so without this file accept() would leave the dialog
    // open.
    touch(book);
    CommonDialog control;

    // The show call blocks in the dialog's modal loop, so the ending is queued beforehand and
    // fires inside that loop. The inner lambda copies end because this function has returned by
    // then.
    auto endDialog = [](const std::function<void(QFileDialog&)>& end) {
        QTimer::singleShot(0, [end] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            ASSERT_NE(dialog, nullptr);
            end(*dialog);
        });
    };
    endDialog([&](QFileDialog& d) { d.reject(); });
    EXPECT_FALSE(control.showOpen(nullptr));
    EXPECT_TRUE(control.FileName.isEmpty());

    endDialog([&](QFileDialog& d) {
        d.setDirectory(folder.path());
        d.selectFile(QStringLiteral("chosen.fln"));
        // accept() is protected in QFileDialog but public in QDialog; being virtual, the call
        // through the base still reaches the override.
        static_cast<QDialog&>(d).accept();  // the file dialog's own check runs
    });
    EXPECT_TRUE(control.showOpen(nullptr));
    EXPECT_EQ(control.FileName, book);
}

}  // namespace
}  // namespace redadar::test
