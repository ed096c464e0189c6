// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace redadar::app {

// Lets assistive tools read a PictureView as a read-only document: its text is the
// page's text. An accessibility factory (see installAccessibility).
QAccessibleInterface* viewAccessible(const QString& className, QObject* object);

}  // namespace redadar::app
