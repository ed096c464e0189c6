// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

class QAccessibleInterface;
class QObject;
class QString;

namespace redadar::app {

// Lets assistive tools see a PictureStrip as a tool bar whose buttons are children
// with a name and a press action. An accessibility factory (see installAccessibility).
QAccessibleInterface* stripAccessible(const QString& className, QObject* object);

}  // namespace redadar::app
