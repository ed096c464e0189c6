// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "form1.h"

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPlainTextEdit>
#include <QScrollBar>

#include "app/pictureview.h"
#include "app/statusfield.h"
#include "document/qtext.h"

namespace redadar::app {

namespace {

int buttonState(Qt::MouseButtons buttons)
{
    int state = 0;
    if (buttons & Qt::LeftButton)
        state |= kLeftButton;
    if (buttons & Qt::RightButton)
        state |= kRightButton;
    if (buttons & Qt::MiddleButton)
        state |= kMiddleButton;
    return state;
}

void place(QWidget* widget, const UnitRect& r)
{
    widget->setGeometry(pixelsAcross(r.left), pixelsDown(r.top), pixelsAcross(r.width),
                        pixelsDown(r.height));
}

}  // namespace

bool Form1::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == area_) {
        switch (event->type()) {
        case QEvent::Resize: Form_Resize(); break;
        case QEvent::MouseButtonPress: {
            // Only a press on the bare area holds the pointer for the splitter; a
            // press that a control passed up does not.
            auto* mouse = static_cast<QMouseEvent*>(event);
            areaCaptured_ = area_->childAt(mouse->position().toPoint()) == nullptr;
            break;
        }
        case QEvent::MouseButtonRelease:
            if (static_cast<QMouseEvent*>(event)->buttons() == Qt::NoButton)
                areaCaptured_ = false;
            break;
        case QEvent::MouseMove: {
            auto* mouse = static_cast<QMouseEvent*>(event);
            const QPoint at = mouse->position().toPoint();
            if (areaCaptured_ || area_->childAt(at) == nullptr)
                Form_MouseMove(mouse->position().y(), buttonState(mouse->buttons()));
            break;
        }
        default: break;
        }
    } else if ((watched == Text1 || watched == Text1->viewport()
                || watched == Text1->verticalScrollBar())
               && event->type() == QEvent::MouseMove) {
        // All of the box counts: its frame and its scroll bar too.
        Text1_MouseMove();
    }
    return QMainWindow::eventFilter(watched, event);
}

void Form1::changeEvent(QEvent* event)
{
    // Restoring a minimised window is a resize notification of its own, though
    // the inner area comes back at the size it had.
    if (event->type() == QEvent::WindowStateChange) {
        const auto* change = static_cast<QWindowStateChangeEvent*>(event);
        if ((change->oldState() & Qt::WindowMinimized) && !(windowState() & Qt::WindowMinimized))
            Form_Resize();
    }
    QMainWindow::changeEvent(event);
}

void Form1::Form_Resize()
{
    geometry_.scaleWidth = unitsAcross(area_->width());
    geometry_.scaleHeight = area_->height();
    if (!layoutForm(geometry_))
        return;
    applyGeometry();
    visual();
}

void Form1::applyGeometry()
{
    place(Picture1, geometry_.picture1);
    place(VScroll1, geometry_.vscroll1);
    place(Text1, geometry_.text1);
    place(Text2, geometry_.text2);
    place(Text4, geometry_.text4);
    place(Text3, geometry_.text3);
}

void Form1::Form_MouseMove(double y, int buttons)
{
    const SplitterMove move = splitterMove(geometry_, y, buttons);
    if (!move.inBand)
        return;
    setWindowPointer(move.overGap ? Pointer::SizeNS : Pointer::Arrow);
    if (move.dragged) {
        // A drag moves the split only: no layout, no new page drawing.
        place(Picture1, geometry_.picture1);
        place(VScroll1, geometry_.vscroll1);
        place(Text1, geometry_.text1);
    }
    shadow(VScroll1->value());
}

void Form1::Text1_MouseMove()
{
    setWindowPointer(Pointer::Default);
}

void Form1::Picture1_MouseMove(QPoint position)
{
    showStatus(Text3,
               QStringLiteral("X=") + toQString(numtext(position.x())) + QStringLiteral("   Y=")
                   + toQString(numtext(position.y())));
    setWindowPointer(Pointer::Default);
}

void Form1::setWindowPointer(Pointer pointer)
{
    if (pointer == pointer_)
        return;
    if (pointer_ == Pointer::Hourglass)
        QApplication::restoreOverrideCursor();
    pointer_ = pointer;
    switch (pointer) {
    case Pointer::Hourglass:
        // An override shows at once, also while the thread is busy reading.
        QApplication::setOverrideCursor(Qt::WaitCursor);
        break;
    case Pointer::Default: area_->unsetCursor(); break;
    case Pointer::Arrow: area_->setCursor(Qt::ArrowCursor); break;
    case Pointer::SizeNS: area_->setCursor(Qt::SizeVerCursor); break;
    }
}

}  // namespace redadar::app
