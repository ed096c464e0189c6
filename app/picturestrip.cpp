// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "picturestrip.h"

#include <QMouseEvent>
#include <QPainter>
#include <QPointer>

namespace redadar::app {

// Draws a fixed picture and turns mouse events on it into two signals, pressed at once and clicked
// on a matching release over the strip. clickButton sends the same pair without a mouse, and
// leaves held_ alone.
PictureStrip::PictureStrip(const QPixmap& picture, QWidget* parent)
    : QWidget(parent)
    , picture_(picture)
{
    setFocusPolicy(Qt::NoFocus);
}

void PictureStrip::clickButton(std::size_t index)
{
    if (index >= buttons_.size())
        return;
    const int x = buttons_[index].zone.center().x();
    // A slot on pressed may delete the strip, so clicked is sent only if it still exists.
    const QPointer<PictureStrip> alive(this);
    emit pressed(Qt::LeftButton, x);
    if (alive)
        emit clicked(Qt::LeftButton);
}

void PictureStrip::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.drawPixmap(0, 0, picture_);
}

void PictureStrip::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // The latest press wins: left down, right down, then left up gives no click.
    held_ = event->button();
    emit pressed(event->button(), event->position().toPoint().x());
}

void PictureStrip::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    const bool sameButton = event->button() == held_;
    // Cleared before the signal, so nothing touches the strip after clicked.
    held_ = Qt::NoButton;
    if (sameButton && rect().contains(event->position().toPoint()))
        emit clicked(event->button());
}

void PictureStrip::mouseMoveEvent(QMouseEvent* event)
{
    // Moves over a strip are not the window's own area.
    event->accept();
}

}  // namespace redadar::app
