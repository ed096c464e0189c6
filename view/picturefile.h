// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QImage>
#include <QString>

#include <optional>
#include <string>

namespace redadar::view {

// Finds a picture named by a page inside the document's folder: '\' separates
// folders, a case-insensitive match serves when the exact name is missing, only
// regular files count, and a name that leaves the folder finds nothing.
std::optional<QString> resolvePicture(const QString& docdir, const std::u16string& name);

// Whether a picture name is absolute or climbs out of the document's folder with "..".
bool pictureNameLeavesFolder(const std::u16string& name);

// Reads a picture with an allocation limit; a null image when it cannot be read.
QImage loadPicture(const QString& path);

}  // namespace redadar::view
