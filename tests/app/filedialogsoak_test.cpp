// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QThreadPool>
#include <QTimer>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "app/bookfiledialog.h"
#include "app/form1.h"
#include "document/docstore.h"

// Opens and saves through the file dialog, shown each time as a person sees it, a few
// hundred times: what the dialog holds while shown (its folder watch, the threads that
// read the folder) must be given back, so descriptors and threads return to their level.
namespace redadar::test {
namespace {

int entries(const char* folder)
{
    return static_cast<int>(QDir(QString::fromLatin1(folder))
                                .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::System)
                                .size());
}

struct Level {
    int descriptors;
    int threads;
};

Level level()
{
    // Let threads that were told to end, end. The toolkit's shared pool, which scales
    // and converts images, keeps its idle threads (each with a descriptor) for half a
    // minute; they are few, whatever the rounds, and are let go here too.
    for (int i = 0; i < 20; ++i) {
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::qWait(10);
    }
    QThreadPool::globalInstance()->waitForDone(10000);
    return {entries("/proc/self/fd"), entries("/proc/self/task")};
}

TEST(FileDialogSoak, OpensAndSavesGiveBackDescriptorsAndThreads)
{
    QTemporaryDir temp;
    ASSERT_TRUE(temp.isValid());
    const QString book = temp.filePath(QStringLiteral("book.fln"));
    // The save goes to another folder, so the dialog is sometimes shown again and
    // sometimes made anew.
    ASSERT_TRUE(QDir(temp.path()).mkdir(QStringLiteral("saved")));
    const QString other = temp.filePath(QStringLiteral("saved/other.fln"));
    ASSERT_TRUE(QFile::copy(QStringLiteral(REDADAR_SAMPLES "/sample.fln"), book));

    docstore store;
    auto form = std::make_unique<app::Form1>(store);
    QString next;
    // A person: waits for the list, types the name, presses Enter, and lets the save
    // replace the file it asks about.
    auto person = [&](QFileDialog& dialog) {
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&dialog));
        auto* list = dialog.findChild<QAbstractItemView*>(QStringLiteral("listView"));
        auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        ASSERT_NE(list, nullptr);
        ASSERT_NE(name, nullptr);
        EXPECT_TRUE(QTest::qWaitFor([&] { return list->model()->rowCount(list->rootIndex()) > 0; }));
        // Put in as a paste would: typed, the path would open the completion list.
        name->setText(next);
        auto* answer = new QTimer(&dialog);
        QObject::connect(answer, &QTimer::timeout, [answer] {
            for (QWidget* window : QApplication::topLevelWidgets())
                if (auto* box = qobject_cast<QMessageBox*>(window); box && box->isVisible())
                    for (QAbstractButton* button : box->buttons())
                        if (button->text() == app::BookFileDialog::ReplaceYes) {
                            answer->stop();
                            button->click();
                        }
        });
        answer->start(5);
        QTest::keyClick(name, Qt::Key_Return);
        delete answer;
    };
    form->commonDialog().setAnswerer([&](QFileDialog& dialog) -> std::optional<QString> {
        QTimer::singleShot(0, &dialog, [&] { person(dialog); });
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        return dialog.selectedFiles().value(0);
    });
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
    QAction* open = form->findChild<QAction*>(QStringLiteral("open"));
    QAction* save = form->findChild<QAction*>(QStringLiteral("save"));
    auto round = [&] {
        next = book;
        open->trigger();
        next = other;
        save->trigger();
    };
    // The first rounds load what stays for the whole run (the icons, the file types).
    for (int i = 0; i < 10; ++i)
        round();
    const Level before = level();
    for (int i = 0; i < 100; ++i)
        round();
    // Threads told to end get a few seconds to, on a busy machine; kept ones would not.
    // Whether they did is what is asserted below.
    static_cast<void>(QTest::qWaitFor([&] {
        const Level now = level();
        return now.descriptors <= before.descriptors && now.threads <= before.threads;
    }, 5000));
    const Level after = level();
    // Idle threads of the first rounds may have ended since; none may have been added.
    EXPECT_LE(after.descriptors, before.descriptors);
    EXPECT_LE(after.threads, before.threads);
    EXPECT_TRUE(QFile::exists(other));
    EXPECT_EQ(form->commonDialog().FileName, other);
}

}  // namespace
}  // namespace redadar::test
