// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace redadar::app {

// Lets assistive tools see each entry of a menu or the menu bar as a menu item whose
// press returns at once: the command runs right after, from the event loop, so a
// command that opens a modal dialog (開く, 保存) cannot hold the tool's call until
// the dialog closes. An accessibility factory (see installAccessibility).
QAccessibleInterface* menuItemAccessible(const QString& className, QObject* object);

}  // namespace redadar::app
