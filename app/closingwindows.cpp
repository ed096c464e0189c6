// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/closingwindows.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QEvent>
#include <QLineEdit>
#include <QWidget>
#include <QWindow>

namespace redadar::app {

namespace {

// Windows that stand on their own: not popups, menus, tool tips or the like.
bool isOwnWindow(const QWidget* widget)
{
    if (!widget->isWindow())
        return false;
    const Qt::WindowType type = widget->windowType();
    return type == Qt::Window || type == Qt::Dialog || type == Qt::Tool || type == Qt::Sheet;
}

}  // namespace

ClosingWindows::ClosingWindows(QObject* parent)
    : QObject(parent)
{
    qApp->installEventFilter(this);
}

ClosingWindows::~ClosingWindows()
{
    qApp->removeEventFilter(this);
}

bool ClosingWindows::eventFilter(QObject* watched, QEvent* event)
{
    const QEvent::Type type = event->type();
    if ((type == QEvent::Hide || type == QEvent::Show) && watched->isWidgetType()) {
        auto* widget = static_cast<QWidget*>(watched);
        if (isOwnWindow(widget) && !event->spontaneous()) {
            // Read before the hiding takes the activation away. The window system tells
            // of a newly active window a moment later: a dialog that closes just after
            // its question was handed the activation it has not got yet.
            const QWindow* focus = QGuiApplication::focusWindow();
            const QWindow* own = widget->windowHandle();
            const bool wasActive = (focus && own && (focus == own || own->isAncestorOf(focus)))
                || (focus && !focus->isVisible()) || (handedTo_ && handedTo_ == widget);
            if (type == QEvent::Hide)
                closed(widget, wasActive);
            else
                shown(widget);
        }
    }
    return false;
}

void ClosingWindows::closed(QWidget* window, bool wasActive)
{
    for (QLineEdit* box : window->findChildren<QLineEdit*>()) {
        QCompleter* completer = box->completer();
        if (!completer)
            continue;
        if (completer->popup() && completer->popup()->isVisible())
            completer->popup()->hide();
        // A completer without a box never shows its popup.
        box->setCompleter(nullptr);
        detached_.push_back({window, box, completer});
    }
    if (!wasActive)
        return;
    QWidget* owner = window->parentWidget() ? window->parentWidget()->window() : nullptr;
    while (owner && (!owner->isVisible() || owner->isMinimized()))
        owner = owner->parentWidget() ? owner->parentWidget()->window() : nullptr;
    handedTo_ = owner;
    if (owner)
        owner->activateWindow();
}

void ClosingWindows::shown(QWidget* window)
{
    for (auto it = detached_.begin(); it != detached_.end();) {
        if (!it->window || !it->box || !it->completer) {
            it = detached_.erase(it);
        } else if (it->window == window) {
            if (!it->box->completer())
                it->box->setCompleter(it->completer);
            it = detached_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace redadar::app
