// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QPlainTextEdit>

namespace redadar::app {

// The main window's free text box. Whatever is pasted, dropped or middle-clicked into it
// goes in as plain text; an offer with no text, such as a selection that nobody owns,
// puts nothing in. A move that claims a button the pointer no longer holds ends the
// box's selection gesture instead of going on with it.
class NotesEdit : public QPlainTextEdit {
public:
    explicit NotesEdit(QWidget* parent);

protected:
    void insertFromMimeData(const QMimeData* source) override;
    void mouseMoveEvent(QMouseEvent* event) override;
};

}  // namespace redadar::app
