// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "commondialog.h"

#include "app/bookfiledialog.h"

#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QPixmapCache>

namespace redadar::app {

const QString CommonDialog::Filter = QStringLiteral("Folian Files(*.fln)|*.fln");

namespace {

// The part before the bar is what the dialog lists; it names its pattern in brackets.
QString shownFilter()
{
    return CommonDialog::Filter.section(QLatin1Char('|'), 0, 0);
}

// The toolkit makes the icons of each new file dialog anew, and keeps the pixmaps it
// scales from them in its shared pixmap cache under those icons' keys, until the cache
// is full (10 MB). Once the dialog is gone, no icon has those keys any more: the
// pixmaps are thrown away with it. What the other windows cached is drawn again.
void throwAway(BookFileDialog* dialog)
{
    if (dialog == nullptr)
        return;
    delete dialog;
    QPixmapCache::clear();
}

std::optional<QString> askPerson(QFileDialog& dialog)
{
    if (dialog.exec() != QDialog::Accepted)
        return std::nullopt;
    const QStringList files = dialog.selectedFiles();
    if (files.isEmpty())
        return std::nullopt;
    return files.first();
}

}  // namespace

void CommonDialog::setAnswerer(Answerer answerer)
{
    answerer_ = std::move(answerer);
}

void CommonDialog::configure(QFileDialog& dialog, Mode mode) const
{
    // The platform's own dialog would list and match names its own way.
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    // The toolkit's own question before replacing a file is not in Japanese; the
    // dialog that run() shows asks its own.
    dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
    dialog.setNameFilter(shownFilter());
    // Books made on other systems are often named BOOK.FLN.
    dialog.setFilter(dialog.filter() & ~QDir::CaseSensitive);
    if (mode == Mode::Open) {
        dialog.setWindowTitle(QStringLiteral("開く"));
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
    } else {
        dialog.setWindowTitle(QStringLiteral("保存"));
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
    }
    if (!FileName.isEmpty()) {
        const QFileInfo current(FileName);
        dialog.setDirectory(current.absolutePath());
        dialog.selectFile(current.fileName());
    }
}

bool CommonDialog::showOpen(QWidget* parent)
{
    return run(parent, Mode::Open);
}

bool CommonDialog::showSave(QWidget* parent)
{
    return run(parent, Mode::Save);
}

CommonDialog::~CommonDialog()
{
    delete dialog_.data();
}

BookFileDialog& CommonDialog::dialogFor(QWidget* parent)
{
    if (dialog_ && dialog_->parentWidget() == parent) {
        dialog_->lookNew();
        return *dialog_;
    }
    throwAway(dialog_.data());
    dialog_ = new BookFileDialog(parent);
    return *dialog_;
}

void CommonDialog::done(BookFileDialog& dialog)
{
    // An answerer may leave it shown; a person's choice has closed it already.
    dialog.letWindowGo();
    if (!dialog.canShowAgain())
        throwAway(&dialog);
}

bool CommonDialog::run(QWidget* parent, Mode mode)
{
    BookFileDialog& dialog = dialogFor(parent);
    configure(dialog, mode);
    const std::optional<QString> chosen = answerer_ ? answerer_(dialog) : askPerson(dialog);
    done(dialog);
    if (!chosen || chosen->isEmpty())
        return false;
    FileName = *chosen;
    return true;
}

}  // namespace redadar::app
