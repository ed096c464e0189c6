// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/stripaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <map>

#include "app/picturestrip.h"

namespace redadar::app {

namespace {

// One button of a strip. It is no widget of its own, so it answers for the part of
// the strip's picture that its zone covers.
class StripButtonAccessible : public QAccessibleInterface, public QAccessibleActionInterface {
public:
    // The index is a position in the strip's buttons(), not a stored button, so name and zone are
    // read fresh at each query.
    StripButtonAccessible(PictureStrip* strip, std::size_t index)
        : strip_(strip)
        , index_(index)
    {}

    // strip_ turns null by itself when the strip is destroyed, and the index is checked again in
    // case buttons() has become shorter. The methods below that read a button test this first.
    bool isValid() const override { return strip_ && index_ < strip_->buttons().size(); }
    // With no QObject behind it, this interface has to be registered by hand, which
    // StripAccessible::child does.
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return strip_ ? strip_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override
    {
        return QAccessible::queryAccessibleInterface(strip_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QAccessibleInterface* focusChild() const override { return nullptr; }

    QString text(QAccessible::Text t) const override
    {
        return isValid() && t == QAccessible::Name ? strip_->buttons()[index_].name : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override
    {
        if (!isValid())
            return QRect();
        const QRect zone = strip_->buttons()[index_].zone;
        // The zone is in the strip's own coordinates, so only its corner is mapped: a zone at (10,
        // 0) in a strip whose corner is at (100, 50) on screen starts at (110, 50), its size
        // unchanged.
        return QRect(strip_->mapToGlobal(zone.topLeft()), zone.size());
    }
    QAccessible::Role role() const override { return QAccessible::Button; }
    QAccessible::State state() const override
    {
        QAccessible::State s;
        // The order matters: isValid() fails for a destroyed strip, and isVisible() is then not
        // called on a null pointer.
        s.invisible = !isValid() || !strip_->isVisible();
        s.offscreen = s.invisible;
        return s;
    }
    void* interface_cast(QAccessible::InterfaceType type) override
    {
        // The cast has to come before the conversion to void*: the action base lies at another
        // address than the object's start, and void* can no longer adjust for that.
        return type == QAccessible::ActionInterface ? static_cast<QAccessibleActionInterface*>(this)
                                                    : nullptr;
    }

    QStringList actionNames() const override { return {pressAction()}; }
    void doAction(const QString& name) override
    {
        if (name != pressAction() || !isValid())
            return;
        // Queued: the tool that pressed gets its answer before the command runs, however
        // long the command keeps a dialog open (the open button's file dialog).
        QMetaObject::invokeMethod(
            strip_.data(),
            [strip = strip_, index = index_] {
                // The lambda holds copies, not this interface, which may be deleted before the
                // queued call runs.
                if (strip)
                    strip->clickButton(index);
            },
            Qt::QueuedConnection);
    }
    QStringList keyBindingsForAction(const QString&) const override { return {}; }

private:
    QPointer<PictureStrip> strip_;
    std::size_t index_;
};

// Makes the button interfaces on demand and keeps their ids, so that a button is the same object
// at every query.
class StripAccessible : public QAccessibleWidget {
public:
    explicit StripAccessible(PictureStrip* strip)
        : QAccessibleWidget(strip, QAccessible::ToolBar)
    {}

    // The children belong to no QObject whose end would remove them from the registry, so they are
    // deleted here by id.
    ~StripAccessible() override
    {
        for (const auto& [index, id] : children_)
            QAccessible::deleteAccessibleInterface(id);
    }

    int childCount() const override { return int(strip()->buttons().size()); }

    QAccessibleInterface* child(int index) const override
    {
        if (index < 0 || index >= childCount())
            return nullptr;
        auto known = children_.find(index);
        if (known == children_.end()) {
            auto* button = new StripButtonAccessible(strip(), std::size_t(index));
            // Registering hands the button to Qt's accessibility cache; only the id is kept here,
            // and the pointer is looked up from it on each call.
            known =
                children_.emplace(index, QAccessible::registerAccessibleInterface(button)).first;
        }
        return QAccessible::accessibleInterface(known->second);
    }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        // Only buttons that child() has already made can match; any other interface gives -1.
        for (const auto& [index, id] : children_)
            if (QAccessible::accessibleInterface(id) == child)
                return index;
        return -1;
    }

    QAccessibleInterface* childAt(int x, int y) const override
    {
        // Screen coordinates become strip coordinates, as the zones are. Where zones overlap, the
        // lowest index wins, and a point between buttons gives nullptr.
        const QPoint at = strip()->mapFromGlobal(QPoint(x, y));
        for (int i = 0; i < childCount(); ++i)
            if (strip()->buttons()[std::size_t(i)].zone.contains(at))
                return child(i);
        return nullptr;
    }

private:
    PictureStrip* strip() const { return static_cast<PictureStrip*>(widget()); }

    // Index to registered id; mutable because the const child() fills it.
    mutable std::map<int, QAccessible::Id> children_;
};

}  // namespace

QAccessibleInterface* stripAccessible(const QString&, QObject* object)
{
    if (auto* strip = qobject_cast<PictureStrip*>(object))
        return new StripAccessible(strip);
    // A null answer lets Qt go on to its other accessibility factories.
    return nullptr;
}

}  // namespace redadar::app
