// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QString>

class QLineEdit;

namespace redadar::app {

// Writes a status field: it shows the start of the text, however long, and the
// whole text stays readable as the field's tool tip.
void showStatus(QLineEdit* field, const QString& text);

}  // namespace redadar::app
