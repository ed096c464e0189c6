// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/accessibility.h"

#include <QAccessible>

#include "app/stripaccessible.h"
#include "app/viewaccessible.h"

namespace redadar::app {

void installAccessibility()
{
    static const bool installed = [] {
        QAccessible::installFactory(stripAccessible);
        QAccessible::installFactory(viewAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace redadar::app
