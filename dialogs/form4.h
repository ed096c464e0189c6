// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QElapsedTimer>
#include <QRegion>

#include <cstdint>

#include "dialogs/dialoglifecycle.h"

class QLabel;

namespace redadar::dialogs {

class ShapeWidget;

// The loading window: a caption line and a bar that grows along its track.
class Form4 : public Dialog {
    Q_OBJECT
public:
    // Width of the track Shape1, in twips: the bar's width when the load is done.
    static constexpr int kTrackWidthTwips = 3735;

    explicit Form4(QWidget* parent);

    // Shows how far a load has come, position of total: the caption gives the whole
    // percentage and the bar grows to the same share of the track, both rounded down.
    // Both are painted at once, at most once a screen frame and always at 100 %: the
    // reader keeps the event loop busy while it calls this.
    void setProgress(std::int64_t position, std::int64_t total);

    QString caption() const;
    int barWidthPixels() const;

private:
    QLabel* Label1;       // caption line
    ShapeWidget* Shape1;  // the track, outline only
    ShapeWidget* Shape2;  // the bar, solid blue
    void paintProgress(int percent, int barWidthTwips);

    static constexpr int kFrameMs = 16;  // a frame at 60 Hz
    int shownPercent_ = -1;
    QRegion unpainted_;         // changed since the last paint
    QElapsedTimer sincePaint_;  // invalid until the first paint
};

}  // namespace redadar::dialogs
