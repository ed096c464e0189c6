// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "notesedit.h"

#include <QMimeData>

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

}  // namespace redadar::app
