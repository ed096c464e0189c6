// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include "dialogs/twips.h"
#include "view/pageselect.h"

namespace redadar::app {

// The three buttons of the file strip Image1.
enum class FileZone { None, New, Open, Save };

// Which button a press at xTwips from the strip's left edge hits. Exactly 340 and
// exactly 680 hit none.
FileZone fileStripZone(double xTwips);

// Which arrow of the arrow strip Image3 a press at xTwips from its left edge hits:
// right of 340 the next one, at or left of it the previous one.
view::Turn arrowStripTurn(double xTwips);

// A press position on a picture strip: the pixel's left edge, in twips.
inline double stripTwips(int pixelX)
{
    return dialogs::pixelsToTwips(pixelX);
}

}  // namespace redadar::app
