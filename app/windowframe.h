// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QPoint>

class QWidget;

namespace redadar::app {

// Puts a top-level window's outer corner (its frame, when a window manager draws one)
// at topLeft. Call it just before the window is first shown, when its size is final.
void placeFrameAt(QWidget& window, QPoint topLeft);

}  // namespace redadar::app
