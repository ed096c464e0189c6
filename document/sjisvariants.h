// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

namespace redadar::sjis {

// Input methods and text copied from the web give a few characters of the code page
// in another Unicode form (the wave dash U+301C for the code page's U+FF5E, the minus
// sign U+2212 for U+FF0D...). Returns the character the codec decodes the same
// Shift-JIS code to; any other character is returned as it is.
char16_t heldForm(char16_t c);

}  // namespace redadar::sjis
