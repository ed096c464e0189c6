// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QFrame>
#include <QImage>
#include <QString>

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "view/pagetext.h"

namespace redadar::app {

// The page view: a box with a 2-pixel sunken border that repaints itself from a
// persistent image of its inner size (the band that shadow copies in).
class PictureView : public QFrame {
    Q_OBJECT
public:
    static constexpr int kBorder = 2;

    explicit PictureView(QWidget* parent = nullptr);

    QSize innerSize() const;

    // The text of the page shown, for assistive tools, and where its lines were
    // printed: read from the source when asked first after a page change.
    struct Reading {
        QString text;
        std::vector<view::PageLine> lines;
    };
    void setReadingSource(std::function<Reading()> source) { source_ = std::move(source); }
    void pageChanged();
    const Reading& reading() const;
    QString pageText() const { return reading().text; }

    // The canvas row the band shown begins at.
    void setBandTop(std::int64_t top) { bandTop_ = top; }
    std::int64_t bandTop() const { return bandTop_; }

    // The persistent image, made to the inner size at the screen's device pixel ratio
    // first if either changed.
    QImage& band();

    // Where a wheel turn over the view goes: the scroll bar beside it, so that the
    // page moves exactly as a turn over the bar moves it.
    void setWheelTarget(QWidget* target) { wheelTarget_ = target; }

signals:
    // Pointer position in the view's pixels, from its inner top-left corner: over the
    // inner area, or anywhere while a press there holds the pointer; never over the
    // border alone.
    void pointerMoved(QPoint position);
    void keyDown(int qtKey);
    // The view moved to a screen of another device pixel ratio: the band must be
    // painted again.
    void pixelRatioChanged();

protected:
    bool event(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    QImage band_;
    QWidget* wheelTarget_ = nullptr;
    bool held_ = false;  // a press on the inner area holds the pointer until release
    std::int64_t bandTop_ = 0;
    std::function<Reading()> source_;
    mutable std::optional<Reading> reading_;
};

}  // namespace redadar::app
