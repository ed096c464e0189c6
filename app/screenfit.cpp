// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/screenfit.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

#include <algorithm>

namespace redadar::app {

namespace {

int fitAxis(int start, int length, int areaStart, int areaLength)
{
    if (start + length > areaStart + areaLength)
        start = areaStart + areaLength - length;
    return std::max(start, areaStart);
}

}  // namespace

QPoint fitOnScreen(const QRect& frame, const QRect& area)
{
    return QPoint(fitAxis(frame.x(), frame.width(), area.x(), area.width()),
                  fitAxis(frame.y(), frame.height(), area.y(), area.height()));
}

void keepOnScreen(QWidget* window)
{
    const QRect placed = window->frameGeometry();
    const QScreen* screen = QGuiApplication::screenAt(placed.topLeft());
    if (!screen)
        screen = window->screen();
    if (!screen)
        return;
    // Before the first showing the size is not yet the layout's, and the frame that a
    // window manager adds is not known.
    const QRect frame(placed.topLeft(), window->isVisible() ? placed.size() : window->sizeHint());
    const QPoint at = fitOnScreen(frame, screen->availableGeometry());
    if (at != frame.topLeft())
        window->move(at);
}

}  // namespace redadar::app
