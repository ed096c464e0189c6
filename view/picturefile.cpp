// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "view/picturefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <algorithm>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "document/qtext.h"
#include "view/paintshortage.h"

namespace redadar::view {

namespace {

// One picture may decode to at most this many megabytes.
constexpr int kPictureLimitMB = 64;

bool isAbsoluteName(const QString& name)
{
    if (name.startsWith(u'/'))
        return true;
    // A Windows drive, "C:" or "C:/...", never lies inside the folder.
    return name.size() >= 2 && name[1] == u':' && name[0].isLetter();
}

// The folders and file that a name leads to, "." and ".." worked out by the name alone
// so that the path built never holds them; none when the name leaves the folder.
std::optional<QStringList> partsInside(const std::u16string& name)
{
    QString written = toQString(name);
    written.replace(u'\\', u'/');
    if (isAbsoluteName(written))
        return std::nullopt;
    QStringList parts;
    for (const QString& part : written.split(u'/', Qt::SkipEmptyParts)) {
        if (part == u".")
            continue;
        if (part == u"..") {
            if (parts.isEmpty())
                return std::nullopt;
            parts.removeLast();
            continue;
        }
        parts.push_back(part);
    }
    return parts;
}

}  // namespace

bool pictureNameLeavesFolder(const std::u16string& name)
{
    return !partsInside(name).has_value();
}

PictureFinder::PictureFinder(const QString& docdir)
{
    if (docdir.isEmpty())
        return;
    docdir_ = docdir.endsWith(u'/') ? docdir : docdir + u'/';
    opened_ = std::make_shared<const OpenedFolder>(QFile::encodeName(docdir_).toStdString());
    const QString real = QFileInfo(docdir_).canonicalFilePath();
    if (!real.isEmpty())
        realDocdir_ = real.endsWith(u'/') ? real : real + u'/';
}

std::optional<QString> PictureFinder::entry(const QString& folder, const QString& name)
{
    if (QFileInfo::exists(folder + name))
        return name;
    auto listed = folded_.find(folder);
    if (listed == folded_.end()) {
        // Listed once and kept: a page naming thousands of missing pictures in a large
        // folder costs one listing, not one each.
        ++listings_;
        QHash<QString, QString> byFolded;
        const QStringList entries = QDir(folder).entryList(
            QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Unsorted);
        for (const QString& e : entries) {
            // Of several entries that differ only in case, the first by name serves.
            QString& kept = byFolded[e.toCaseFolded()];
            if (kept.isEmpty() || e < kept)
                kept = e;
        }
        listed = folded_.insert(folder, byFolded);
    }
    const auto found = listed->find(name.toCaseFolded());
    if (found == listed->end())
        return std::nullopt;
    return found.value();
}

PictureLocation PictureFinder::locate(const std::u16string& name)
{
    if (name.find(u'\0') != std::u16string::npos)
        return {};
    const std::optional<QStringList> inside = partsInside(name);
    if (!inside)
        return {PictureLocation::Status::Outside, {}, nullptr, {}};
    if (inside->isEmpty() || realDocdir_.isEmpty() || !opened_->isOpen())
        return {};
    const QStringList& parts = *inside;

    QString path = docdir_;
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::optional<QString> found = entry(path, parts[i]);
        if (!found)
            return {};
        path += *found;
        if (i + 1 < parts.size())
            path += u'/';
    }
    // A link may lead anywhere: only what really lies in the folder counts.
    const QString real = QFileInfo(path).canonicalFilePath();
    if (real.isEmpty())
        return {};
    if (!real.startsWith(realDocdir_))
        return {PictureLocation::Status::Outside, {}, nullptr, {}};
    // Only a regular file: a folder, a FIFO or a device must never be opened.
    if (!QFileInfo(real).isFile())
        return {};
    return {PictureLocation::Status::Found, real, opened_,
            QFile::encodeName(real.mid(realDocdir_.size())).toStdString()};
}

std::optional<QString> resolvePicture(const QString& docdir, const std::u16string& name)
{
    PictureLocation at = PictureFinder(docdir).locate(name);
    if (at.status != PictureLocation::Status::Found)
        return std::nullopt;
    return at.path;
}

namespace {

// Opened beneath the folder the finder opened, without blocking and checked on the
// descriptor, so that neither a link nor a FIFO or device put on its way after it was
// found is followed or read.
bool openPicture(const PictureLocation& at, QFile& file)
{
    if (at.status != PictureLocation::Status::Found || !at.folder)
        return false;
    const int fd = at.folder->openFile(at.inside);
    if (fd < 0)
        return false;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return false;
    }
    return true;
}

}  // namespace

QImage loadPicture(const PictureLocation& at)
{
    QFile file;
    if (!openPicture(at, file))
        return {};
    QImageReader reader(&file);
    reader.setAllocationLimit(kPictureLimitMB);
    return reader.read();
}

QImage PictureReader::read(const PictureLocation& at)
{
    overBudget_ = false;
    QFile file;
    if (!openPicture(at, file))
        return {};
    if (left_ <= 0) {
        overBudget_ = true;
        return {};
    }
    QImageReader reader(&file);
    reader.setAllocationLimit(kPictureLimitMB);

    // What decoding would allocate, from the header alone: the decoded pixels and the
    // RGB32 copy kept. A format that does not tell counts as the largest picture.
    const QSize size = reader.size();
    const qint64 limit = qint64(kPictureLimitMB) << 20;
    qint64 need = limit;
    if (size.isValid()) {
        const QImage::Format format = reader.imageFormat();
        const int bits = format == QImage::Format_Invalid
            ? 32
            : std::max<int>(32, QImage::toPixelFormat(format).bitsPerPixel());
        need = qint64(size.width()) * size.height() * (bits / 8);
    }
    if (need > limit)
        return {};
    if (need > left_) {
        overBudget_ = true;
        return {};
    }

    QImage picture = reader.read();
    ++decodes_;
    if (picture.isNull()) {
        // A decoder refused its pixels says no more than a broken file does; when the
        // pixels cannot be had here either, memory was short.
        if (!size.isEmpty())
            (void)existingImage(QImage(size, QImage::Format_RGB32));
        return {};
    }
    decoded_ += picture.sizeInBytes();
    picture = existingImage(picture.convertToFormat(QImage::Format_RGB32));
    if (picture.sizeInBytes() > left_) {
        overBudget_ = true;
        return {};
    }
    left_ -= picture.sizeInBytes();
    return picture;
}

}  // namespace redadar::view
