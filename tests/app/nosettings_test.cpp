// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QAction>
#include <QDirIterator>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include "app/form1.h"
#include "app/nosettings.h"
#include "document/docstore.h"
#include "windowtest.h"

using namespace Qt::Literals::StringLiterals;

namespace redadar::test {
namespace {

QStringList filesUnder(const QString& folder)
{
    QStringList found;
    QDirIterator it(folder,
                    QDir::Files | QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                    QDirIterator::Subdirectories);
    while (it.hasNext())
        found << QDir(folder).relativeFilePath(it.next());
    found.sort();
    return found;
}

// The whole of a user's home stands in a temporary folder: the dialogs are shown,
// cancelled and used to save a book, and afterwards the book is the only new file.
TEST(NoSettings, ShowingTheDialogsAndSavingWritesOnlyTheBook)
{
    QTemporaryDir home;
    ASSERT_TRUE(home.isValid());
    qputenv("HOME", home.path().toLocal8Bit());
    for (const char* name :
         {"XDG_CONFIG_HOME", "XDG_CACHE_HOME", "XDG_DATA_HOME", "XDG_STATE_HOME"})
        qunsetenv(name);
    // Another program's dialog history is not ours to read or to change.
    ASSERT_TRUE(QDir(home.path()).mkpath(QStringLiteral(".config")));
    const QString theirs = home.filePath(QStringLiteral(".config/QtProject.conf"));
    const QByteArray theirBytes =
        "[FileDialog]\nhistory=file:///srv/elsewhere\nlastVisited=file:///srv/elsewhere\n";
    writeBytes(theirs, theirBytes);
    app::keepNoSettings();

    const QString book = home.filePath(QStringLiteral("book.fln"));
    {
        docstore store;
        app::Form1 form(store);
        enum class Reply { Cancel, TypeBook };
        Reply reply = Reply::Cancel;
        int shown = 0;
        form.commonDialog().setAnswerer([&](QFileDialog& dialog) -> std::optional<QString> {
            ++shown;
            EXPECT_FALSE(dialog.history().join(u' ').contains(QStringLiteral("elsewhere")));
            dialog.show();
            EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
            QTest::qWait(50);  // let the dialog list its folder, as it does for a person
            if (reply == Reply::Cancel) {
                QTest::keyClick(dialog.windowHandle(), Qt::Key_Escape);
                EXPECT_FALSE(dialog.isVisible());
                return std::nullopt;
            }
            auto* box = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            box->setFocus();
            box->setText(book);
            QTest::keyClick(dialog.windowHandle(), Qt::Key_Return);
            EXPECT_FALSE(dialog.isVisible());
            return dialog.selectedFiles().value(0);
        });
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));

        form.findChild<QAction*>(QStringLiteral("open"))->trigger();
        form.findChild<QAction*>(QStringLiteral("save"))->trigger();
        reply = Reply::TypeBook;
        form.findChild<QAction*>(QStringLiteral("save"))->trigger();
        EXPECT_EQ(shown, 3);
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(filesUnder(home.path()),
              (QStringList{u".config"_s, u".config/QtProject.conf"_s, u"book.fln"_s}));
    EXPECT_EQ(readBytes(theirs), theirBytes);
    EXPECT_TRUE(QFileInfo(book).isFile());
}

}  // namespace
}  // namespace redadar::test
