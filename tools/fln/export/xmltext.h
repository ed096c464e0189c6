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

// The text for XML content and attribute values: undecodable bytes and characters that
// XML forbids as U+FFFD, then &, <, > and " escaped.
QString xmlText(std::u16string_view text, Replaced& replaced);

}  // namespace fln::epub
