// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include "dialogs/twips.h"

// Form1 as designed, in twips. The widgets take their first geometry from here, and the
// window units that the layout and the splitter start from are worked out from the same
// values, so a control is moved in one place.
namespace redadar::app::design {

using dialogs::TwipsRect;

// Where the window opens on the screen, and the size of its inner area.
inline constexpr int kLeft = 8595;
inline constexpr int kTop = 1680;
inline constexpr int kInnerWidth = 6315;
inline constexpr int kInnerHeight = 5880;

// The controls inside the inner area, in creation order.
inline constexpr TwipsRect kText4{2940, 5250, 1170, 270};
inline constexpr TwipsRect kText3{4095, 5250, 2010, 270};
inline constexpr TwipsRect kText2{0, 5250, 2955, 270};
inline constexpr TwipsRect kVScroll1{5880, 420, 240, 3480};
inline constexpr TwipsRect kPicture1{0, 420, 5790, 3480};
inline constexpr TwipsRect kText1{0, 3990, 6105, 1170};
inline constexpr TwipsRect kImage3{1155, 0, 690, 345};
inline constexpr TwipsRect kImage2{1995, 0, 4095, 330};
inline constexpr TwipsRect kImage1{0, 0, 1035, 345};

}  // namespace redadar::app::design
