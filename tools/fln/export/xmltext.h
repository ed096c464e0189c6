// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QString>

#include <cstdint>
#include <string>
#include <string_view>

namespace fln::epub {

// Characters that had to become U+FFFD on the way out.
struct Replaced {
    std::int64_t undecodable = 0;  // escape characters standing for bytes that are not Shift-JIS
    std::int64_t control = 0;      // characters XML does not allow
    Replaced& operator+=(const Replaced& other)
    {
        undecodable += other.undecodable;
        control += other.control;
        return *this;
    }
};

// The text with every undecodable byte as U+FFFD; nothing else changes.
std::u16string withoutEscapes(std::u16string_view text, Replaced& replaced);

// The text for a terminal or a text file: undecodable bytes and the control characters
// that the export replaces too as U+FFFD.
std::u16string printableText(std::u16string_view text, Replaced& replaced);

// The text for XML content: undecodable bytes and characters that XML forbids as
// U+FFFD, then &, < and > written as numeric references. An attribute value also has "
// written so.
QString xmlText(std::u16string_view text, Replaced& replaced);
QString xmlAttribute(std::u16string_view text, Replaced& replaced);

// The same as UTF-8, appended to out in one pass.
void appendXmlText(std::string& out, std::u16string_view text, Replaced& replaced,
                   bool attribute = false);

}  // namespace fln::epub
