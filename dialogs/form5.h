// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include "dialogs/dialoglifecycle.h"

namespace redadar::dialogs {

// The index window, empty; only its close box closes it.
class Form5 : public Dialog {
    Q_OBJECT
public:
    explicit Form5(QWidget* parent);
};

}  // namespace redadar::dialogs
