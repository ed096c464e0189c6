// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "notesedit.h"

#include <QGuiApplication>
#include <QMimeData>
#include <QMouseEvent>

namespace redadar::app {

NotesEdit::NotesEdit(QWidget* parent) : QPlainTextEdit(parent) {}

void NotesEdit::insertFromMimeData(const QMimeData* source)
{
    // Qt's own insertion reads the first offered format without asking whether there is
    // one, and an empty X selection offers none: it would read past an empty list.
    if (source == nullptr || !source->hasText())
        return;
    insertPlainText(source->text());
    ensureCursorVisible();
}

void NotesEdit::mouseMoveEvent(QMouseEvent* event)
{
    // While a selection is scrolled, the box's own timer sends moves with the left button
    // held. Once the button is up (its release went elsewhere), such a move would start a
    // drag of the selection that waits, pointer grabbed, for a release that came already.
    const Qt::MouseButtons stale = event->buttons() & ~QGuiApplication::mouseButtons();
    if (stale != Qt::NoButton) {
        QMouseEvent release(QEvent::MouseButtonRelease, event->position(), event->scenePosition(),
                            event->globalPosition(), Qt::LeftButton,
                            event->buttons() & ~stale, event->modifiers());
        QPlainTextEdit::mouseReleaseEvent(&release);
        return;
    }
    QPlainTextEdit::mouseMoveEvent(event);
}

}  // namespace redadar::app
