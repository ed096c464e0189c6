// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QLineEdit>

namespace redadar::dialogs {

class HeadFieldFilter;

// A box for one head field. New input loses every character the head block cannot
// carry back unchanged: "<" and ">" (they would split the segment), line breaks
// (reading drops them) and anything code page 932 cannot hold, escapes of
// undecodable bytes included. Typing such a character does nothing; a paste keeps
// the rest of its text. The box holds at most maxLength characters.
class HeadFieldEdit : public QLineEdit {
    Q_OBJECT
public:
    HeadFieldEdit(int maxLength, QWidget* parent = nullptr);

    // Puts a field's text in the box as it stands, even characters that could not
    // be typed, so a read document's head is never altered by showing it.
    void load(const QString& text);

private:
    HeadFieldFilter* filter_;
};

// Whether a character may be typed into a head field.
bool typeableInHead(char16_t c);

}  // namespace redadar::dialogs
