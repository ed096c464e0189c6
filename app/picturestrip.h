// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>
#include <QWidget>

#include <vector>

namespace redadar::app {

// A static toolbar picture that reports presses of any button and completed clicks.
// It has no pressed or hover look.
class PictureStrip : public QWidget {
    Q_OBJECT
public:
    PictureStrip(const QPixmap& picture, QWidget* parent = nullptr);

    QPixmap picture() const { return picture_; }

    // A part of the picture that assistive tools show as a button of its own.
    struct Button {
        QString name;
        QRect zone;  // in the strip's pixels
    };
    void setButtons(std::vector<Button> buttons) { buttons_ = std::move(buttons); }
    const std::vector<Button>& buttons() const { return buttons_; }

    // What a left click in the middle of the button does: a press, then a release.
    void clickButton(std::size_t index);

signals:
    // A button went down at pixel x across the strip.
    void pressed(Qt::MouseButton button, int x);
    // Press and release of the same button, released over the strip.
    void clicked(Qt::MouseButton button);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPixmap picture_;
    std::vector<Button> buttons_;
    Qt::MouseButton held_ = Qt::NoButton;
};

}  // namespace redadar::app
