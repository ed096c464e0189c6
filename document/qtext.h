// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

// The one bridge between the store's text and Qt's strings (QtCore only), for every
// layer that shows or writes that text through Qt.

#include <QString>

#include <string>
#include <string_view>

namespace redadar {

// Unit for unit, both ways. QString::fromUtf16 and fromStdU16String would drop a
// leading byte order mark and byte-swap the text after a leading U+FFFE; here every
// unit stays, lone surrogates (the escapes of undecodable bytes) included.
inline QString toQString(std::u16string_view text)
{
    return QString(reinterpret_cast<const QChar*>(text.data()),
                   static_cast<qsizetype>(text.size()));
}

inline std::u16string toU16(const QString& text)
{
    return std::u16string(reinterpret_cast<const char16_t*>(text.constData()),
                          static_cast<std::size_t>(text.size()));
}

}  // namespace redadar
