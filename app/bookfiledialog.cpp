// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "bookfiledialog.h"

#include <QAbstractItemView>
#include <QFileInfo>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QShowEvent>
#include <QToolButton>

/*
 * While a path is typed into the name box, the toolkit's dialog selects in its list
 * every prefix that names an existing entry ("/", "/home", the book's folder...) and
 * drops each one again at the next key. The list's selection wins over the typed text
 * when the dialog is accepted, so a folder left selected (a key handled while the box
 * did not count as focused drops nothing) turns Enter into "go to that folder":
 * the name box is emptied and the dialog stays. Enter in the name box therefore
 * clears the list's selection first, and the typed text alone decides.
 */

namespace redadar::app {

const QString BookFileDialog::ReplaceYes = QStringLiteral("はい");
const QString BookFileDialog::ReplaceNo = QStringLiteral("いいえ");

BookFileDialog::BookFileDialog(QWidget* parent)
    : QFileDialog(parent)
{
    newFilter_ = filter();
    newSize_ = size();
    newPlace_ = pos();
}

void BookFileDialog::showEvent(QShowEvent* event)
{
    // Qt centres the dialog here: it works out a corner for the frame and, not knowing
    // the frame of a new window yet, puts the window's inside there. Shown again, the
    // dialog knows its frame and would sit lower and further right by it; it goes where
    // a new one goes.
    QFileDialog::showEvent(event);
    if (!event->spontaneous() && geometry().topLeft() != pos()) {
        setGeometry(QRect(pos(), size()));
        setAttribute(Qt::WA_Moved, false);
    }
    // The side bar gets its width only when the dialog is first shown.
    if (newState_.isEmpty())
        newState_ = saveState();
}

void BookFileDialog::lookNew()
{
    // The columns, the view mode and the side bar; a new dialog's recent folders are
    // just the one it starts in.
    if (!newState_.isEmpty())
        restoreState(newState_);
    setHistory({directory().absolutePath()});
    setFilter(newFilter_);
    if (auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit")))
        nameBox->clear();
    for (auto* view : findChildren<QAbstractItemView*>()) {
        if (view->selectionModel())
            view->selectionModel()->clear();
        view->scrollToTop();
    }
    // A new one is sized while its list is empty, and centred over its parent when shown.
    // The place goes back too: the next showing makes a new native window, which starts
    // at the corner of the screen, and centring onto the place the widget still holds
    // would be no move at all, so with no window manager the dialog stayed in the corner.
    resize(newSize_);
    move(newPlace_);
    setAttribute(Qt::WA_Moved, false);
    setResult(0);
}

void BookFileDialog::letWindowGo()
{
    hide();
    destroy();
}

bool BookFileDialog::canShowAgain() const
{
    for (const char* name : {"backButton", "forwardButton"}) {
        const auto* button = findChild<QToolButton*>(QLatin1String(name));
        if (!button || button->isEnabled())
            return false;
    }
    return true;
}

QString BookFileDialog::replaceQuestion(const QString& path)
{
    return QStringLiteral("%1 は既にあります。\n置き換えますか?").arg(QFileInfo(path).fileName());
}

bool BookFileDialog::askReplace(QWidget* parent, const QString& path)
{
    QMessageBox box(QMessageBox::Warning, parent ? parent->windowTitle() : QString(),
                    replaceQuestion(path), QMessageBox::NoButton, parent);
    QPushButton* yes = box.addButton(ReplaceYes, QMessageBox::YesRole);
    QPushButton* no = box.addButton(ReplaceNo, QMessageBox::NoRole);
    // Keeping the file is what a stray Enter or Esc does.
    box.setDefaultButton(no);
    box.setEscapeButton(no);
    box.exec();
    return box.clickedButton() == yes;
}

void BookFileDialog::accept()
{
    auto* nameBox = findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
    auto* list = findChild<QAbstractItemView*>(QStringLiteral("listView"));
    if (nameBox && list && list->selectionModel() && nameBox->hasFocus()
        && !nameBox->text().isEmpty())
        list->selectionModel()->clearSelection();

    if (acceptMode() == AcceptSave) {
        const QStringList files = selectedFiles();
        const QFileInfo target(files.value(0));
        if (!files.isEmpty() && target.exists() && !target.isDir()
            && !askReplace(this, target.absoluteFilePath()))
            return;
    }
    QFileDialog::accept();
}

}  // namespace redadar::app
