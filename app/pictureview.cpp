// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "pictureview.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace redadar::app {

PictureView::PictureView(QWidget* parent)
    : QFrame(parent)
{
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(kBorder);
    QPalette white = palette();
    white.setColor(QPalette::Window, Qt::white);
    setPalette(white);
    setAutoFillBackground(true);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
    setCursor(Qt::CrossCursor);
}

QSize PictureView::innerSize() const
{
    return size() - QSize(2 * kBorder, 2 * kBorder);
}

QImage& PictureView::band()
{
    const QSize inner = innerSize().expandedTo(QSize(0, 0));
    if (band_.size() != inner) {
        band_ = QImage(inner, QImage::Format_RGB32);
        band_.fill(Qt::white);
    }
    return band_;
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inner = contentsRect();
    painter.setClipRect(inner);
    painter.fillRect(inner, Qt::white);
    painter.drawImage(inner.topLeft(), band_);
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    if (contentsRect().contains(event->position().toPoint()))
        held_ = true;
}

void PictureView::mouseMoveEvent(QMouseEvent* event)
{
    event->accept();
    const QPoint at = event->position().toPoint();
    if (!held_ && !contentsRect().contains(at))
        return;
    emit pointerMoved(at - contentsRect().topLeft());
}

void PictureView::mouseReleaseEvent(QMouseEvent* event)
{
    event->accept();
    if (event->buttons() == Qt::NoButton)
        held_ = false;
}

void PictureView::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(event->key());
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        event->accept();
    else
        QFrame::keyPressEvent(event);
}

}  // namespace redadar::app
