// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

namespace redadar::app {

// The program keeps no settings, but the toolkit's file dialog reads and writes its
// history, last folder and column state through settings files. This points every
// settings location at one that can never exist, before any window is made.
void keepNoSettings();

}  // namespace redadar::app
