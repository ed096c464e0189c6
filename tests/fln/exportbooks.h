// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QByteArray>
#include <QColor>
#include <QDir>
#include <QString>

#include <string>
#include <vector>

// Small books for the export tests, written in the program's layout (one segment a
// line, bare before "/font", CR LF). Each is made in its own folder under dir.
namespace redadar::test::exportbooks {

// A segment in Shift-JIS; raw bytes can be appended to it.
QByteArray sjis(std::u16string_view text);

// The head block and "/head" for a title, an author, a page count and a date.
std::vector<QByteArray> head(std::u16string_view title, std::u16string_view wrote,
                             std::u16string_view pages, std::u16string_view date);

QByteArray fontTag(std::u16string_view size, std::u16string_view colour = u"000000");
QByteArray alignTag(char16_t letter);

// The file's bytes for a list of segments.
QByteArray bookFile(const std::vector<QByteArray>& segments);

// Writes the bytes to dir/name, making the folders on the way; returns the path.
QString writeFile(const QDir& dir, const QString& name, const QByteArray& bytes);

// The picture of the pictures book: 20 x 16, every pixel a colour of its own.
QRgb gardenPixel(int x, int y);

QString picturesBook(const QDir& dir);    // cropped, enlarged, shared, missing, unreadable
QString stylesBook(const QDir& dir);      // alignments, sizes, colours, escapes, spaces
QString emptyPagesBook(const QDir& dir);  // empty index and page, unmarked pages, no head
QString bytesBook(const QDir& dir);       // undecodable bytes, a control character

}  // namespace redadar::test::exportbooks
