// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

namespace redadar::app {

// Installs the program's own accessibility factories: the page, the picture strips,
// the text boxes and the menu items. Once per process, before the first window is
// made; later calls do nothing.
void installAccessibility();

}  // namespace redadar::app
