// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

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

    // Sets the caption to the percentage and the bar to a width in twips, and paints
    // both at once: the reader keeps the event loop busy while it calls this.
    void setProgress(int percent, int barWidthTwips);

    QString caption() const;
    int barWidthPixels() const;

private:
    QLabel* Label1;       // caption line
    ShapeWidget* Shape1;  // the track, outline only
    ShapeWidget* Shape2;  // the bar, solid blue
    int shownPercent_ = -1;
};

}  // namespace redadar::dialogs
