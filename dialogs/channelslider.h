// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QScrollBar>

namespace redadar::dialogs {

// A horizontal scroll bar whose Right key moves the thumb right. Qt's scroll bars
// invert their controls so that Up, Page Up and the wheel go the usual way, which
// on a horizontal bar also turns Left and Right around.
class ChannelSlider : public QScrollBar {
    Q_OBJECT
public:
    explicit ChannelSlider(QWidget* parent = nullptr);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace redadar::dialogs
