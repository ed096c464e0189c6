// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QPoint>
#include <QRect>

class QWidget;

namespace redadar::app {

// Where a window's frame goes in a screen's available area: where it is when it lies
// wholly inside; otherwise moved the least that brings it inside, and against the
// area's left or top edge along a side where it is larger than the area.
QPoint fitOnScreen(const QRect& frame, const QRect& area);

// Moves a top-level window that is not yet shown by fitOnScreen, within the screen
// that holds its top-left corner, and once more when a window manager has framed it.
// A large screen scale can make the logical screen smaller than the design position
// plus the window.
void keepOnScreen(QWidget* window);

}  // namespace redadar::app
