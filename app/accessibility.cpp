// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/accessibility.h"

#include <QAccessible>

#include "app/menuaccessible.h"
#include "app/stripaccessible.h"
#include "app/textboxaccessible.h"
#include "app/viewaccessible.h"

namespace redadar::app {

void installAccessibility()
{
    static const bool installed = [] {
        // Each factory answers only for the objects it knows, by their type.
        QAccessible::installFactory(textBoxAccessible);
        QAccessible::installFactory(menuItemAccessible);
        QAccessible::installFactory(stripAccessible);
        QAccessible::installFactory(viewAccessible);
        return true;
    }();
    (void)installed;
}

}  // namespace redadar::app
