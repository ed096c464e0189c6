// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/windowframe.h"

#include <QLayout>
#include <QWidget>
#include <QWindow>

namespace redadar::app {

void placeFrameAt(QWidget& window, QPoint topLeft)
{
    window.move(topLeft);
    // Qt asks the window manager to place the frame only while the native window's
    // position counts the frame; a later move or resize through the widget drops
    // that. So the size is settled first, the native window made, and the position
    // set on it, leaving nothing for the first show to change.
    window.ensurePolished();
    if (QLayout* layout = window.layout())
        layout->activate();
    window.winId();
    if (QWindow* native = window.windowHandle())
        native->setFramePosition(topLeft);
}

}  // namespace redadar::app
