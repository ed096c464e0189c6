// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QHash>
#include <QImage>
#include <QString>

#include <memory>
#include <optional>
#include <string>

#include "view/openedfolder.h"

namespace redadar::view {

// Where a picture name leads.
struct PictureLocation {
    enum class Status { Found, Missing, Outside };
    Status status = Status::Missing;
    QString path;  // of a found picture: its real path, links resolved
    // Of a found picture: the folder it was found in, opened when the finder was made,
    // and its real path relative to it. It is opened from these, never by path.
    std::shared_ptr<const OpenedFolder> folder;
    std::string inside;
};

// Finds the pictures a page names inside the document's folder: '\' separates
// folders, a case-insensitive match serves when the exact name is missing, only
// regular files count, and a name that leaves the folder, by its own ".." or through
// a link, is Outside. Each folder is listed at most once, however many names miss in
// it, so one finder serves a whole drawing (or a whole book). The folder is opened
// once, when the finder is made, and every picture found is opened beneath it.
class PictureFinder {
public:
    explicit PictureFinder(const QString& docdir);
    PictureLocation locate(const std::u16string& name);
    // How many folders have been listed so far.
    int listings() const { return listings_; }

private:
    QString docdir_;      // with its trailing '/', or empty when there is none
    QString realDocdir_;  // the same with links resolved
    std::shared_ptr<const OpenedFolder> opened_;
    // Per folder listed: each entry's case-folded name, and the entry it stands for.
    QHash<QString, QHash<QString, QString>> folded_;
    int listings_ = 0;

    std::optional<QString> entry(const QString& folder, const QString& name);
};

// The path of a picture found as a finder finds it.
std::optional<QString> resolvePicture(const QString& docdir, const std::u16string& name);

// Whether a picture name is absolute or climbs out of the document's folder with "..".
bool pictureNameLeavesFolder(const std::u16string& name);

// Reads the pictures of one drawing within a budget of bytes shared by all of them. A
// picture's size is read from its header first: one that the budget left cannot hold
// is not decoded at all.
class PictureReader {
public:
    explicit PictureReader(qint64 budget)
        : left_(budget)
    {}
    // RGB32, or null when unreadable or over the budget.
    QImage read(const PictureLocation& at);
    qint64 decodedBytes() const { return decoded_; }  // pixel bytes decoded so far
    int decodes() const { return decodes_; }          // pictures decoded so far
    qint64 left() const { return left_; }
    // Whether the last read was refused because the budget left could not hold it.
    bool overBudget() const { return overBudget_; }

private:
    qint64 left_;
    qint64 decoded_ = 0;
    int decodes_ = 0;
    bool overBudget_ = false;
};

// Reads one picture found by a finder with the per-picture allocation limit; a null
// image when it cannot be read.
QImage loadPicture(const PictureLocation& at);

}  // namespace redadar::view
