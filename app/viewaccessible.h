// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

namespace redadar::app {

// Lets assistive tools read a PictureView as a read-only document: its text is the
// page's text. Safe to call more than once.
void installViewAccessible();

}  // namespace redadar::app
