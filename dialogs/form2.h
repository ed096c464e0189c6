// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include "dialogs/dialoglifecycle.h"

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;

namespace redadar {
struct docstore;
}

namespace redadar::dialogs {

class HeadFieldEdit;

// The head editor: shows the head fields, OK rebuilds the head block.
class Form2 : public Dialog {
    Q_OBJECT
public:
    Form2(docstore& store, QWidget* parent);

    void onLoad() override;

signals:
    // The head was stored: doctext is a new text, the page on show still the old one's.
    void headStored();

private:
    void Command1_Click();
    void Command2_Click();

    docstore& store_;
    QLineEdit* Text1;                         // version, read-only
    std::array<HeadFieldEdit*, 5> fields_{};  // Text2..Text6: title, author, pages, items, date
    QPushButton* Command1;                    // OK: store and unload
    QPushButton* Command2;                    // Cancel: hide only
};

}  // namespace redadar::dialogs
