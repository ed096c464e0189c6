// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "headmetadata.h"

#include <QDate>
#include <QRegularExpression>
#include <QUuid>

#include <vector>

#include <libdeflate.h>

#include "document/workers.h"

namespace fln::epub {

namespace {

// The name space of the identifiers: one fixed value, so a book's identifier never changes.
const QUuid kBookNamespace(QStringLiteral("{6c1f2e1a-93b4-4d0e-9f61-2a7c5e0b8d43}"));

// Only the full-width digits change; every other character passes through, and the ends are
// trimmed last, so the patterns in calendarDate need to match ASCII digits alone.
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
    // The \2 demands the same separator twice: 2026/4/1 matches, 2026/4-1 does not. A month may
    // stand without a day, but no day without a month.
    static const QRegularExpression separated(
        QStringLiteral("^([0-9]{4})(?:([/.-])([0-9]{1,2})(?:\\2([0-9]{1,2}))?)?$"));
    const QString text = asciiDigits(hdate);
    QString year, month, day;
    if (const auto m = japanese.match(text); m.hasMatch()) {
        year = m.captured(1), month = m.captured(2), day = m.captured(3);
    } else if (const auto s = separated.match(text); s.hasMatch()) {
        // Group 2 holds the separator here, so month and day are groups 3 and 4.
        year = s.captured(1), month = s.captured(3), day = s.captured(4);
    } else {
        return std::nullopt;
    }
    const int y = year.toInt();
    // A missing month or day counts as 1 for the validity check only. 2026/2/30 matches the
    // pattern but is refused by QDate.
    const int mo = month.isEmpty() ? 1 : month.toInt();
    const int d = day.isEmpty() ? 1 : day.toInt();
    if (!QDate(y, mo, d).isValid())
        return std::nullopt;
    // Only the parts that were given are written, padded to two digits: 2026/4 becomes "2026-04",
    // without an invented day.
    QString date = year;
    if (!month.isEmpty())
        date += QStringLiteral("-%1").arg(mo, 2, 10, QChar(u'0'));
    if (!day.isEmpty())
        date += QStringLiteral("-%1").arg(d, 2, 10, QChar(u'0'));
    return date;
}

QString bookIdentifier(std::u16string_view text, const redadar::LengthTable& lengths, int threads)
{
    // Each piece of the text gets two fast checksums of its own; the name-based UUID is
    // made from all of them and the segment table, so no piece is read twice.
    constexpr std::size_t kPiece = std::size_t(1) << 20;  // characters
    // Rounded up, so a last short piece counts; an empty text has no pieces.
    const std::size_t pieces = (text.size() + kPiece - 1) / kPiece;
    std::vector<std::uint32_t> sums(2 * pieces);
    // Piece borders depend on kPiece, not on the thread count, and each part writes only its own
    // two slots of sums, already at full size. So no lock is needed and the order in which parts
    // finish cannot alter the identifier.
    redadar::runParts(threads > 0 ? threads : redadar::workersFor(text.size(), 4 * kPiece),
                      int(pieces), [&](int p) {
                          const std::u16string_view piece =
                              text.substr(std::size_t(p) * kPiece, kPiece);
                          const void* bytes = piece.data();
                          const std::size_t size = piece.size() * sizeof(char16_t);
                          sums[2 * std::size_t(p)] = libdeflate_crc32(0, bytes, size);
                          sums[2 * std::size_t(p) + 1] = libdeflate_adler32(1, bytes, size);
                      });
    // The order of table, length and checksums is part of the identifier: changing it, kPiece or
    // the starting values above would give every book a new one.
    QByteArray all(reinterpret_cast<const char*>(lengths.data()),
                   qsizetype(sizeof(lengths[0]) * std::size_t(redadar::segmentCount(lengths) + 1)));
    all += QByteArray::number(qulonglong(text.size()));
    all.append(reinterpret_cast<const char*>(sums.data()),
               qsizetype(sums.size() * sizeof(sums[0])));
    return QStringLiteral("urn:uuid:")
        + QUuid::createUuidV5(kBookNamespace, all).toString(QUuid::WithoutBraces);
}

}  // namespace fln::epub
