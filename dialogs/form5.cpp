// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "dialogs/form5.h"

namespace redadar::dialogs {

Form5::Form5(QWidget* parent)
    : Dialog(parent, QSize(330, 233), Border::FixedDialog)
{
    setWindowTitle(QStringLiteral("Index"));
}

}  // namespace redadar::dialogs
