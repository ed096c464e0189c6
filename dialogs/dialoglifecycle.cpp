// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "dialogs/dialoglifecycle.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QPushButton>
#include <QShowEvent>

#include "dialogs/taskbarhint.h"

namespace redadar::dialogs {

int centredEdge(int mainEdge, int mainSize, int dialogSize)
{
    // Pixel sizes are whole already, so rounding the difference changes nothing;
    // C++ division truncates toward zero, as the rule asks.
    const long long difference = static_cast<long long>(mainSize) - dialogSize;
    return static_cast<int>(mainEdge + difference / 2);
}

namespace {

// A window's outer rectangle. Qt only knows the frame of a window that has been
// created (before that its frame rectangle is a pixel off), so an uncreated one
// counts as frameless.
QRect outerRect(const QWidget& window)
{
    return window.testAttribute(Qt::WA_WState_Created) ? window.frameGeometry() : window.geometry();
}

// The dialog's outer size. Until it has been on screen the window system may not
// have told us its frame; it is then taken to be framed like the main window.
QSize outerSize(const QWidget& mainWindow, const QWidget& dialog)
{
    const QSize outer = outerRect(dialog).size();
    if (outer != dialog.size() || (dialog.windowFlags() & Qt::FramelessWindowHint))
        return outer;
    return dialog.size() + (outerRect(mainWindow).size() - mainWindow.size());
}

}  // namespace

void centreOver(const QWidget& mainWindow, QWidget& dialog)
{
    const QRect main = outerRect(mainWindow);
    const QSize outer = outerSize(mainWindow, dialog);
    const int top = centredEdge(main.top(), main.height(), outer.height());
    dialog.move(dialog.pos().x(), top);
    const int left = centredEdge(main.left(), main.width(), outer.width());
    dialog.move(left, top);
}

Dialog::Dialog(QWidget* mainWindow, QSize innerSize, Border border)
    : QDialog(mainWindow)
{
    const Qt::WindowFlags kind = border == Border::ToolWindow ? Qt::Tool : Qt::Dialog;
    setWindowFlags(kind | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint
                   | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setFixedSize(innerSize);
    setSizeGripEnabled(false);
    setModal(false);
}

void Dialog::unload()
{
    if (unloading_)
        return;
    unloading_ = true;
    hide();
    emit unloaded();
    deleteLater();
}

void Dialog::keyPressEvent(QKeyEvent* event)
{
    // No dialog has a default button, but Enter still presses the focused command
    // button, as Space does; in a text box it does nothing.
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const Qt::KeyboardModifiers modifiers = event->modifiers() & ~Qt::KeypadModifier;
    if (enter && modifiers == Qt::NoModifier) {
        if (auto* button = qobject_cast<QPushButton*>(focusWidget());
            button && button->window() == this && button->isEnabled()) {
            button->click();
            return;
        }
    }
    QDialog::keyPressEvent(event);
}

void Dialog::reject()
{
    // Esc: none of the designs has a cancel button, so the key does nothing.
}

void Dialog::showEvent(QShowEvent* event)
{
    // Sent before the window is mapped, so the window manager reads it at once.
    if (!event->spontaneous())
        keepOffTaskbar(*this);
    QDialog::showEvent(event);
}

void Dialog::closeEvent(QCloseEvent* event)
{
    event->accept();
    unload();
}

}  // namespace redadar::dialogs
