// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/menuaccessible.h"

#include <QAccessible>
#include <QAction>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QWindow>

namespace redadar::app {

namespace {

// The caption as read aloud: no "&" marks.
QString spoken(QString caption)
{
    caption.remove(QLatin1Char('&'));
    return caption;
}

// One action as shown in one menu or menu bar. An action is not a widget, so its place, visibility
// and highlight are worked out from the owner, and its only possible child is its submenu. Tools
// may keep the interface after the menu is gone, so each answer has to cope with a dead owner or
// action.
class MenuItemAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    MenuItemAccessible(QWidget* owner, QAction* action)
        : owner_(owner)
        , action_(action)
    {}

    bool isValid() const override { return owner_ && action_; }
    // The action, not the owner, is the object here, so that entries of the same menu stay
    // distinct.
    QObject* object() const override { return action_; }
    QWindow* window() const override
    {
        return owner_ ? owner_->window()->windowHandle() : nullptr;
    }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(owner_.data());
    }
    int childCount() const override { return submenu() ? 1 : 0; }
    QAccessibleInterface* child(int index) const override
    {
        return index == 0 && submenu() ? QAccessible::queryAccessibleInterface(submenu())
                                       : nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Compared by the object behind the interface, not by the interface's own address.
        return child && submenu() && child->object() == submenu() ? 0 : -1;
    }
    QAccessibleInterface* childAt(int x, int y) const override
    {
        QAccessibleInterface* menu = child(0);
        return menu && menu->rect().contains(x, y) ? menu : nullptr;
    }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        if (!isValid())
            return QString();
        switch (t) {
        case QAccessible::Name:
            // Name, description and shortcut are read from the action at each call, so a caption
            // changed at run time needs no update here.
            return spoken(action_->text());
        case QAccessible::Description:
            return action_->statusTip();
        case QAccessible::Accelerator:
            return action_->shortcut().toString(QKeySequence::NativeText);
        default:
            return QString();
        }
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        // Stays null when the owner is gone or is neither kind of menu, as qobject_cast gives null
        // for both.
        QRect local;
        if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
            local = bar->actionGeometry(action_);
        else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
            local = menu->actionGeometry(action_);
        // Returning here also keeps the mapping below from reaching through a deleted owner.
        if (local.isNull())
            return QRect();
        return QRect(owner_->mapToGlobal(local.topLeft()), local.size());
    }
    QAccessible::Role role() const override
    {
        if (isValid() && action_->isSeparator())
            return QAccessible::Separator;
        return QAccessible::MenuItem;
    }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // Everything after this reads through both pointers, so a dead entry has to leave here,
        // marked invalid.
        if (!isValid()) {
            s.invalid = true;
            return s;
        }
        // An action can be visible in itself while its menu is closed, so both are asked.
        s.invisible = !action_->isVisible() || !owner_->isVisible();
        s.offscreen = s.invisible;
        s.disabled = !action_->isEnabled();
        s.focusable = !action_->isSeparator();
        s.checkable = action_->isCheckable();
        s.checked = action_->isChecked();
        s.hasPopup = submenu() != nullptr;
        s.expanded = submenu() && submenu()->isVisible();
        // Entries never hold the keyboard focus themselves. The owner's active action, the one
        // highlighted by keys or pointer, stands for it.
        if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
            s.focused = s.hotTracked = bar->activeAction() == action_;
        else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
            s.focused = s.hotTracked = menu->activeAction() == action_;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast matters because the result is a void pointer: with two base classes, the action
        // part lies at another address than the object's start, and the caller casts back without
        // any adjustment.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override
    {
        if (!isValid() || action_->isSeparator())
            return {};
        // An entry offers one action: showing the menu if it has a submenu, pressing if not.
        // doAction tests the same condition, so a name that does not fit the entry does nothing.
        return {submenu() ? showMenuAction() : pressAction()};
    }
    void doAction(const QString& name) override
    {
        if (!isValid() || !action_->isEnabled())
            return;
        if (name == pressAction() && !submenu()) {
            // Queued: the caller (a tool on the accessibility bus) gets its answer before
            // the command runs, however long the command keeps a dialog open.
            QMetaObject::invokeMethod(
                action_.data(),
                [action = action_] {
                    // This runs after doAction has returned, so it holds its own guarded copy of
                    // the pointer and uses nothing of the interface, which may be gone by then.
                    if (action)
                        action->trigger();
                },
                Qt::QueuedConnection);
        } else if (name == showMenuAction() && submenu()) {
            // The action works as a toggle: asked for again while the submenu is open, it closes
            // it. Opening goes through the owner's active action, so the highlight moves along
            // with it.
            if (submenu()->isVisible())
                submenu()->hide();
            else if (auto* bar = qobject_cast<QMenuBar*>(owner_.data()))
                bar->setActiveAction(action_);
            else if (auto* menu = qobject_cast<QMenu*>(owner_.data()))
                menu->setActiveAction(action_);
        }
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QMenu* submenu() const { return action_ ? action_->menu() : nullptr; }

    // Guarded pointers, which turn null when the widget or action is deleted. The interface owns
    // neither.
    QPointer<QWidget> owner_;
    QPointer<QAction> action_;
};

}  // namespace

// The class name is ignored and the object's type decides. The new interface passes to Qt's
// accessibility cache, which deletes it.
QAccessibleInterface* menuItemAccessible(const QString&, QObject* object)
{
    auto* action = qobject_cast<QAction*>(object);
    if (!action)
        return nullptr;
    // An action can also sit in other widgets, such as tool buttons, which are passed over. If
    // several menus hold it, the first one listed becomes the owner. Both accepted types are
    // widgets, which makes the static_cast valid.
    for (QObject* holder : action->associatedObjects())
        if (qobject_cast<QMenu*>(holder) || qobject_cast<QMenuBar*>(holder))
            return new MenuItemAccessible(static_cast<QWidget*>(holder), action);
    // Null leaves the object to the other accessibility factories.
    return nullptr;
}

}  // namespace redadar::app
