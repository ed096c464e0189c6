// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

class QWidget;

namespace redadar::dialogs {

// Asks the window manager to give the window no taskbar entry (on X11 the
// _NET_WM_STATE_SKIP_TASKBAR state, which a window manager drops when the window is
// withdrawn, so it is asked for at every showing). Elsewhere it does nothing.
void keepOffTaskbar(QWidget& window);

}  // namespace redadar::dialogs
