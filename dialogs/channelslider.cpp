// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "dialogs/channelslider.h"

#include <QKeyEvent>

namespace redadar::dialogs {

ChannelSlider::ChannelSlider(QWidget* parent)
    : QScrollBar(Qt::Horizontal, parent)
{}

void ChannelSlider::keyPressEvent(QKeyEvent* event)
{
    const int key = event->key();
    if (key != Qt::Key_Left && key != Qt::Key_Right) {
        QScrollBar::keyPressEvent(event);
        return;
    }
    // The comparison acts as exclusive or: Right gives true != false left-to-right, so it adds,
    // and true != true right-to-left, so it subtracts; Left does the reverse.
    const bool towardMaximum = (key == Qt::Key_Right) != isRightToLeft();
    // A slider action stops at the range's ends and emits actionTriggered.
    triggerAction(towardMaximum ? SliderSingleStepAdd : SliderSingleStepSub);
    event->accept();
}

}  // namespace redadar::dialogs
