// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QByteArray>
#include <QString>

#include <optional>
#include <string_view>

#include "document/docstore.h"

namespace fln::epub {

// The date a head's date field names, as the package wants it: "2026", "2026-04" or
// "2026-04-01". Written as 2026年4月1日, 2026/4/1, 2026-4-1 or 2026.4.1, in ASCII or
// full-width digits; none for anything else.
std::optional<QString> calendarDate(std::u16string_view hdate);

// A urn:uuid that the same book always gives and another book practically never: made
// from its text and its segment table as read, in pieces on up to threads threads (0: as
// many as the work is worth), the same whatever the count.
QString bookIdentifier(std::u16string_view text, const redadar::LengthTable& lengths,
                       int threads = 0);

}  // namespace fln::epub
