// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "sjisvariants.h"

namespace redadar::sjis {

char16_t heldForm(char16_t c)
{
    // Shift-JIS proper maps these codes to the first form, code page 932 to the second.
    switch (c) {
    case u'\u301C': return u'\uFF5E';  // 8160 wave dash, full-width tilde
    case u'\u2212': return u'\uFF0D';  // 817C minus sign, full-width hyphen-minus
    case u'\u2016': return u'\u2225';  // 8161 double vertical line, parallel to
    case u'\u00A2': return u'\uFFE0';  // 8191 cent sign
    case u'\u00A3': return u'\uFFE1';  // 8192 pound sign
    case u'\u00AC': return u'\uFFE2';  // 81CA not sign
    case u'\u2014': return u'\u2015';  // 815C em dash, horizontal bar
    default: return c;
    }
}

}  // namespace redadar::sjis
