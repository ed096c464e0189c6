// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "headmetadata.h"

#include <QDate>
#include <QRegularExpression>
#include <QUuid>

namespace fln::epub {

namespace {

// The name space of the identifiers: one fixed value, so a book's identifier never changes.
const QUuid kBookNamespace(QStringLiteral("{6c1f2e1a-93b4-4d0e-9f61-2a7c5e0b8d43}"));

QString asciiDigits(std::u16string_view text)
{
    QString out;
    for (char16_t c : text)
        out += QChar(c >= u'０' && c <= u'９' ? char16_t(c - u'０' + u'0') : c);
    return out.trimmed();
}

}  // namespace

std::optional<QString> calendarDate(std::u16string_view hdate)
{
    static const QRegularExpression japanese(
        QStringLiteral("^([0-9]{4})年(?:([0-9]{1,2})月(?:([0-9]{1,2})日)?)?$"));
    static const QRegularExpression separated(
        QStringLiteral("^([0-9]{4})(?:([/.-])([0-9]{1,2})(?:\\2([0-9]{1,2}))?)?$"));
    const QString text = asciiDigits(hdate);
    QString year, month, day;
    if (const auto m = japanese.match(text); m.hasMatch()) {
        year = m.captured(1), month = m.captured(2), day = m.captured(3);
    } else if (const auto s = separated.match(text); s.hasMatch()) {
        year = s.captured(1), month = s.captured(3), day = s.captured(4);
    } else {
        return std::nullopt;
    }
    const int y = year.toInt();
    const int mo = month.isEmpty() ? 1 : month.toInt();
    const int d = day.isEmpty() ? 1 : day.toInt();
    if (!QDate(y, mo, d).isValid())
        return std::nullopt;
    QString date = year;
    if (!month.isEmpty())
        date += QStringLiteral("-%1").arg(mo, 2, 10, QChar(u'0'));
    if (!day.isEmpty())
        date += QStringLiteral("-%1").arg(d, 2, 10, QChar(u'0'));
    return date;
}

QString bookIdentifier(const QByteArray& bookBytes)
{
    return "urn:uuid:"
        + QUuid::createUuidV5(kBookNamespace, bookBytes).toString(QUuid::WithoutBraces);
}

}  // namespace fln::epub
