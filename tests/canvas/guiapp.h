// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

// Fonts and the picture readers need a QGuiApplication; the tests share one.
void ensureGuiApp();
