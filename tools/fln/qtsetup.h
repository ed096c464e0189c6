// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

namespace fln {

// Readies the environment for the QGuiApplication that fln makes for its fonts and
// painting, before it is made: the offscreen platform, whatever the session names (xcb
// without a display would abort), a runtime folder that leaves nothing behind where
// the session gives none, and Qt's own messages said as fln's.
void prepareQt();

}  // namespace fln
