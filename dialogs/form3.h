// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include "dialogs/dialoglifecycle.h"

class QPlainTextEdit;
class QPushButton;

namespace redadar::dialogs {

// The about box. Its OK hides it, so a later showing comes back where it was.
class Form3 : public Dialog {
    Q_OBJECT
public:
    explicit Form3(QWidget* parent);

    // The about text, its lines separated by CR LF.
    static QString aboutText();

private:
    // Each line of the text on one line of the box.
    void fitLinesToWidth();

    QPlainTextEdit* Text1;  // the about text, read-only
    QPushButton* Command1;  // OK: hide
};

}  // namespace redadar::dialogs
