// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/screenfit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <QWindow>

#include <algorithm>

namespace redadar::app {

namespace {

int fitAxis(int start, int length, int areaStart, int areaLength)
{
    if (start + length > areaStart + areaLength)
        start = areaStart + areaLength - length;
    return std::max(start, areaStart);
}

// Fits the window again once a window manager has framed it: the frame is known only
// then, at the latest when the window is first exposed. Gone after that one fit, so the
// user's own moves stay. The frame's size is the one now known, its corner the one the
// window was placed at: a window manager may show the window at that corner first and
// only then put the frame there, and a fit of that passing state would keep the inner
// window, not the frame, where the frame was meant to be.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget* window, QPoint corner)
        : QObject(window)
        , window_(window)
        , corner_(corner)
    {
        window->installEventFilter(this);
    }

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == window_ && event->type() == QEvent::Show && window_->windowHandle())
            window_->windowHandle()->installEventFilter(this);
        const bool placed = event->type() == QEvent::Move || event->type() == QEvent::Resize
            || event->type() == QEvent::Expose;
        if (placed && window_->isVisible() && window_->frameGeometry() != window_->geometry())
            fit();
        return false;
    }

private:
    void fit()
    {
        window_->removeEventFilter(this);
        if (QWindow* handle = window_->windowHandle())
            handle->removeEventFilter(this);
        deleteLater();
        if (const QScreen* screen = window_->screen()) {
            const QRect frame(corner_, window_->frameGeometry().size());
            const QPoint at = fitOnScreen(frame, screen->availableGeometry());
            if (at != window_->frameGeometry().topLeft())
                window_->move(at);
        }
    }

    QWidget* window_;
    QPoint corner_;
};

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
    new FrameWatch(window, at);
}

}  // namespace redadar::app
