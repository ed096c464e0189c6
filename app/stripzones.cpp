// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "stripzones.h"

namespace redadar::app {

// No outer limits are checked: a position left of the strip, such as -15, still gives New, and
// 5000 gives Save whatever the strip's width.
FileZone fileStripZone(double xTwips)
{
    if (xTwips < 340)
        return FileZone::New;
    if (xTwips > 340 && xTwips < 680)
        return FileZone::Open;
    if (xTwips > 680)
        return FileZone::Save;
    return FileZone::None;
}

view::Turn arrowStripTurn(double xTwips)
{
    return xTwips > 340 ? view::Turn::Next : view::Turn::Previous;
}

}  // namespace redadar::app
