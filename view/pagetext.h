// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <string>

#include "view/layout.h"

namespace redadar::view {

// The text a page shows, as a screen reader reads it: every printed line in drawing
// order, empty lines included, joined by line feeds.
std::u16string pageText(const Drawing& drawing);

}  // namespace redadar::view
