// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

namespace fln::epub {

// The date a head's date field names, as the package wants it: "2026", "2026-04" or
// "2026-04-01". Written as 2026年4月1日, 2026/4/1, 2026-4-1 or 2026.4.1, in ASCII or
// full-width digits; none for anything else.
std::optional<QString> calendarDate(std::u16string_view hdate);

// A urn:uuid that the same bytes always give and other bytes practically never.
QString bookIdentifier(const QByteArray& bookBytes);

}  // namespace fln::epub
