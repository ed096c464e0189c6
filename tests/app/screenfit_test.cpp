// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <vector>

#include "app/screenfit.h"

using redadar::app::fitOnScreen;

// Runs one fixed window place through a table of screen areas: it keeps its place where it fits,
// and otherwise each axis shifts just far enough to lie inside the area.
TEST(FitOnScreen, KeepsAFittingPlaceAndMovesTheLeastOtherwise)
{
    // The main window (421 x 411 with its menu bar) at its design place 573, 112.
    const QRect design(573, 112, 421, 411);
    struct Case {
        const char* what;
        QRect area;
        QPoint at;
    };
    // At scale 2 the far edges decide: 640 - 421 = 219 and 512 - 411 = 101. For 400 x 300 that
    // gives negative values, so the area's left and top win.
    const std::vector<Case> cases = {
        {"1280 x 1024 at scale 1: fits", QRect(0, 0, 1280, 1024), QPoint(573, 112)},
        {"exactly fits", QRect(0, 0, 994, 523), QPoint(573, 112)},
        {"one pixel too narrow", QRect(0, 0, 993, 523), QPoint(572, 112)},
        {"1280 x 1024 at scale 2", QRect(0, 0, 640, 512), QPoint(219, 101)},
        {"800 x 600 at scale 1", QRect(0, 0, 800, 600), QPoint(379, 112)},
        {"smaller than the window", QRect(0, 0, 400, 300), QPoint(0, 0)},
        {"a panel on the left and top", QRect(600, 150, 680, 874), QPoint(600, 150)},
        {"a second screen to the left", QRect(-1280, 0, 1280, 1024), QPoint(-421, 112)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(fitOnScreen(design, c.area), c.at);
    }
}
