// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/viewaccessible.h"

#include <QAccessible>
#include <QAccessibleWidget>

#include <algorithm>

#include "app/pictureview.h"

namespace redadar::app {

namespace {

// The page is a picture on the screen, so only the reading half of the text
// interface means anything: no selection, no character boxes, a caret of its own.
class ViewAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
public:
    explicit ViewAccessible(PictureView* view)
        : QAccessibleWidget(view, QAccessible::Document)
    {}

    QAccessible::State state() const override
    {
        QAccessible::State s = QAccessibleWidget::state();
        s.readOnly = true;
        s.multiLine = true;
        return s;
    }

    void* interface_cast(QAccessible::InterfaceType type) override
    {
        if (type == QAccessible::TextInterface)
            return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    QString text(int startOffset, int endOffset) const override
    {
        const QString all = page();
        startOffset = std::clamp(startOffset, 0, int(all.size()));
        endOffset = std::clamp(endOffset, startOffset, int(all.size()));
        return all.mid(startOffset, endOffset - startOffset);
    }
    QString text(QAccessible::Text t) const override { return QAccessibleWidget::text(t); }
    int characterCount() const override { return int(page().size()); }

    void selection(int, int* startOffset, int* endOffset) const override
    {
        *startOffset = *endOffset = 0;
    }
    int selectionCount() const override { return 0; }
    void addSelection(int, int) override {}
    void removeSelection(int) override {}
    void setSelection(int, int, int) override {}

    int cursorPosition() const override { return std::min(caret_, characterCount()); }
    void setCursorPosition(int position) override
    {
        caret_ = std::clamp(position, 0, characterCount());
    }

    QRect characterRect(int) const override { return QRect(); }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int, int) override {}
    QString attributes(int offset, int* startOffset, int* endOffset) const override
    {
        *startOffset = 0;
        *endOffset = std::max(offset, characterCount());
        return QString();
    }

private:
    QString page() const { return static_cast<PictureView*>(widget())->pageText(); }

    int caret_ = 0;
};

}  // namespace

QAccessibleInterface* viewAccessible(const QString&, QObject* object)
{
    if (auto* view = qobject_cast<PictureView*>(object))
        return new ViewAccessible(view);
    return nullptr;
}

}  // namespace redadar::app
