// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

class QMenuBar;
class QWidget;

namespace redadar::app {

// Gives the main window's controls, found by name among the inner area's children,
// the names assistive tools read, and the picture strips their buttons.
void nameControls(QWidget* innerArea);

// Names the menu bar and its drop-down menus.
void nameMenus(QMenuBar* bar);

}  // namespace redadar::app
