// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include "dialogs/dialoglifecycle.h"

#include <array>
#include <cstdint>

class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;

namespace redadar::dialogs {

class ShapeWidget;

// The colour mixer. The mix lives in mixrgb (1 red, 2 green, 3 blue), which outlives
// the dialog, so a reopened mixer starts from the last colour.
class Form6 : public Dialog {
    Q_OBJECT
public:
    Form6(std::array<std::uint8_t, 4>& mixrgb, QWidget* parent);

    void onLoad() override;

    // red + 256 green + 65536 blue
    static std::int32_t packed(const std::array<std::uint8_t, 4>& mixrgb);
    // A packed colour, red in the lowest byte.
    static QColor colorOf(std::int32_t packed);

private:
    void sliderUpdate(int channel, int value);

    std::array<std::uint8_t, 4>& mixrgb_;
    std::array<QLabel*, 4> labels_{};       // [1..3]: Label1 "R", Label2 "G", Label3 "B"
    std::array<QScrollBar*, 4> sliders_{};  // [1..3]: HScroll1..HScroll3, 0 to 255
    ShapeWidget* Shape1;                    // the swatch
    QLineEdit* Text1;                       // the value box
    QPushButton* Command1;                  // OK: no action
};

}  // namespace redadar::dialogs
