// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QString>

#include <string>
#include <string_view>

namespace redadar::dialogs {

// Unit-for-unit copies between the store's text and Qt's. Unlike fromStdU16String
// they never drop a leading byte order mark, and lone surrogates (the escapes of
// undecodable bytes) pass through untouched.
inline QString toQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()), static_cast<qsizetype>(text.size()));
}

inline std::u16string toU16(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.constData()),
                          static_cast<std::size_t>(text.size()));
}

}  // namespace redadar::dialogs
