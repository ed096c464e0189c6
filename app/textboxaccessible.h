// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace redadar::app {

// Lets assistive tools read every text box (line edits, plain and rich text edits,
// Qt's own dialogs' boxes too) through an interface of ours: Qt's own answers to
// some word and line queries never return. Text units come from TextUnits; a
// read-only box offers no editable text and takes no new value, as it takes no
// typing. An accessibility factory (see installAccessibility).
QAccessibleInterface* textBoxAccessible(const QString& className, QObject* object);

}  // namespace redadar::app
