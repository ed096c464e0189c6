// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "windowtest.h"

#include <QApplication>
#include <QFile>
#include <QLineEdit>
#include <QTest>

#include "app/accessibility.h"
#include "app/pictureview.h"

namespace redadar::test {

// Runs a shown main window for a test, with file dialogs answered from a queue instead of by a
// user. SetUp installs a callback that notes each dialog's settings in asked and then hands out
// the next queued answer. answer() replaces the queue, and openBook() queues one path before it
// triggers the menu action that asks for it. The callback uses the fixture's own members, so
// TearDown destroys the form while they still exist.
QByteArray bookBytes(std::initializer_list<const char*> lines)
{
    QByteArray bytes;
    for (const char* line : lines) {
        bytes += line;
        bytes += "\r\n";
    }
    return bytes;
}

bool allWhite(const QImage& image)
{
    // One pixel layout for all inputs; the mask drops RGB32's unused top byte. An image without
    // pixels counts as white.
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y)
        for (int x = 0; x < rgb.width(); ++x)
            if ((rgb.pixel(x, y) & 0xFFFFFF) != 0xFFFFFF)
                return false;
    return true;
}

void WindowTest::SetUp()
{
    ASSERT_TRUE(temp.isValid());
    app::installAccessibility();  // as the program does at start
    form = std::make_unique<app::Form1>(store);
    // The dialog is recorded before the queue is looked at, so cancelled dialogs appear in asked
    // too.
    form->commonDialog().setAnswerer([this](QFileDialog& dialog) -> std::optional<QString> {
        asked.push_back({dialog.acceptMode(), dialog.fileMode(), dialog.directory().absolutePath(),
                         dialog.selectedFiles(), dialog.nameFilters(), dialog.filter(),
                         !dialog.testOption(QFileDialog::DontUseNativeDialog),
                         !dialog.testOption(QFileDialog::DontConfirmOverwrite),
                         form->windowPointer()});
        if (nextAnswer_ >= answers_.size())
            return std::nullopt;
        return answers_[nextAnswer_++];
    });
    form->show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
}

void WindowTest::TearDown()
{
    form.reset();
    // Unloaded dialogs are deleted on the next turn of the event loop.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QAction* WindowTest::action(const char* name) const
{
    return child<QAction>(name);
}

QString WindowTest::fieldText(const char* name) const
{
    auto* field = child<QLineEdit>(name);
    // A missing field reads as empty text, just like an empty one.
    return field ? field->text() : QString();
}

void WindowTest::answer(std::vector<std::optional<QString>> answers)
{
    answers_ = std::move(answers);
    nextAnswer_ = 0;
}

void WindowTest::openBook(const QString& path)
{
    answer({path});
    action("open")->trigger();
}

QString WindowTest::copyToTemp(const QString& path, const QString& name)
{
    QString target = temp.filePath(name);
    // QFile::copy refuses to replace an existing file, so an earlier copy has to go first.
    QFile::remove(target);
    EXPECT_TRUE(QFile::copy(path, target)) << path.toStdString();
    // The copy takes over the source's permissions; a read-only book would otherwise stay
    // read-only.
    QFile::setPermissions(target, QFile::ReadOwner | QFile::WriteOwner);
    return target;
}

QImage WindowTest::viewBand() const
{
    return child<app::PictureView>("Picture1")->band();
}

}  // namespace redadar::test
