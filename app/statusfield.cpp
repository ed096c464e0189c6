// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "statusfield.h"

#include <QLineEdit>

namespace redadar::app {

void showStatus(QLineEdit* field, const QString& text)
{
    field->setText(text);
    // setText leaves the cursor at the end, which scrolls a long text to its end.
    field->setCursorPosition(0);
    field->setToolTip(text);
}

}  // namespace redadar::app
