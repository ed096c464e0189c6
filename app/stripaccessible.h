// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

namespace redadar::app {

// Lets assistive tools see a PictureStrip as a tool bar whose buttons are children
// with a name and a press action. Safe to call more than once.
void installStripAccessible();

}  // namespace redadar::app
