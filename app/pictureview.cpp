// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "pictureview.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QWheelEvent>

#include "view/canvas.h"
#include "view/paintshortage.h"

namespace redadar::app {

// Shows one band of a page from a stored image and passes pointer, key and wheel input on. A
// painter fills the image from band(), and paintEvent only copies it to the screen. The page's
// text takes a separate path: pageChanged drops the stored reading, and reading() fetches a new
// one from the source when it is next asked for.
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

void PictureView::pageChanged()
{
    // Moving from an optional leaves it engaged with an emptied value, so the reset is needed to
    // make reading() ask the source again.
    std::optional<Reading> before = std::move(reading_);
    reading_.reset();
    if (QAccessible::isActive()) {
        // pageText() fetches the new page's text here, a cost paid only while an assistive tool is
        // active.
        QAccessibleTextUpdateEvent update(this, 0, before ? before->text : QString(), pageText());
        QAccessible::updateAccessibility(&update);
    }
}

const PictureView::Reading& PictureView::reading() const
{
    // Without a source an empty reading is stored, and it stays until the next pageChanged, which
    // also ends the life of the returned reference.
    if (!reading_)
        reading_ = source_ ? source_() : Reading();
    return *reading_;
}

QSize PictureView::innerSize() const
{
    return size() - QSize(2 * kBorder, 2 * kBorder);
}

QImage& PictureView::band()
{
    const qreal dpr = devicePixelRatioF();
    const QSize device = view::deviceSize(innerSize(), dpr);
    // The ratio is compared too, as the same number of device pixels can belong to another size
    // and scale. A new image starts white and its old content is lost, so the caller must paint it
    // again.
    if (band_.size() != device || band_.devicePixelRatio() != dpr) {
        band_ =
            device.isEmpty() ? QImage() : view::existingImage(QImage(device, QImage::Format_RGB32));
        band_.setDevicePixelRatio(dpr);
        band_.fill(Qt::white);
    }
    return band_;
}

bool PictureView::event(QEvent* event)
{
    const bool handled = QFrame::event(event);
    // A null band has nothing painted yet, so there is nothing to redo.
    if (event->type() == QEvent::ScreenChangeInternal && !band_.isNull()
        && band_.devicePixelRatio() != devicePixelRatioF())
        emit pixelRatioChanged();
    return handled;
}

void PictureView::paintEvent(QPaintEvent* event)
{
    QFrame::paintEvent(event);
    QPainter painter(this);
    const QRect inner = contentsRect();
    // The stored image may still have an older size after a resize. The clip keeps a larger one
    // off the border, and the white fill covers what a smaller one leaves open.
    painter.setClipRect(inner);
    painter.fillRect(inner, Qt::white);
    painter.drawImage(inner.topLeft(), band_);
}

void PictureView::mousePressEvent(QMouseEvent* event)
{
    event->accept();
    // A press on the border does not take hold, so moves from it count only over the inner area.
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
    // With several buttons down, the hold lasts until the last one is up.
    if (event->buttons() == Qt::NoButton)
        held_ = false;
}

void PictureView::keyPressEvent(QKeyEvent* event)
{
    emit keyDown(event->key());
    // Up and Down stop here, so a parent does not act on them a second time. Other keys are
    // reported as well, but go on to the base class.
    if (event->key() == Qt::Key_Up || event->key() == Qt::Key_Down)
        event->accept();
    else
        QFrame::keyPressEvent(event);
}

void PictureView::wheelEvent(QWheelEvent* event)
{
    if (!wheelTarget_) {
        QFrame::wheelEvent(event);
        return;
    }
    // The same turn, handed to the bar as if the pointer were over it; what the bar
    // leaves unused goes on to the parent, as it would from the bar.
    QWheelEvent turn(wheelTarget_->mapFromGlobal(event->globalPosition()), event->globalPosition(),
                     event->pixelDelta(), event->angleDelta(), event->buttons(), event->modifiers(),
                     event->phase(), event->inverted(), event->source(), event->pointingDevice());
    QCoreApplication::sendEvent(wheelTarget_, &turn);
    event->setAccepted(turn.isAccepted());
}

}  // namespace redadar::app
