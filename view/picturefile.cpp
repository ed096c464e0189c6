// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "view/picturefile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImageReader>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace redadar::view {

namespace {

// One picture may decode to at most this many megabytes.
constexpr int kPictureLimitMB = 64;

QString toQString(const std::u16string& s)
{
    return QString(reinterpret_cast<const QChar*>(s.data()), qsizetype(s.size()));
}

bool isAbsoluteName(const QString& name)
{
    if (name.startsWith(u'/')) return true;
    // A Windows drive, "C:" or "C:/...", never lies inside the folder.
    return name.size() >= 2 && name[1] == u':' && name[0].isLetter();
}

// The entry of dir called name, or else one whose name matches it ignoring case.
std::optional<QString> findEntry(const QString& dir, const QString& name)
{
    if (QFileInfo::exists(dir + name)) return name;
    const QStringList entries = QDir(dir).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return entry;
    }
    return std::nullopt;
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

std::optional<QString> resolvePicture(const QString& docdir, const std::u16string& name)
{
    if (docdir.isEmpty() || name.find(u'\0') != std::u16string::npos)
        return std::nullopt;
    const std::optional<QStringList> inside = partsInside(name);
    if (!inside || inside->isEmpty())
        return std::nullopt;
    const QStringList& parts = *inside;

    QString path = docdir.endsWith(u'/') ? docdir : docdir + u'/';
    for (qsizetype i = 0; i < parts.size(); ++i) {
        const std::optional<QString> entry = findEntry(path, parts[i]);
        if (!entry) return std::nullopt;
        path += *entry;
        if (i + 1 < parts.size()) path += u'/';
    }
    // Only a regular file: a folder, a FIFO or a device must never be opened.
    if (!QFileInfo(path).isFile()) return std::nullopt;
    return path;
}

QImage loadPicture(const QString& path)
{
    // Opened without blocking and checked on the open descriptor, so a FIFO or a device
    // put in the file's place after resolvePicture still cannot block or be read.
    const QByteArray native = QFile::encodeName(path);
    const int fd = ::open(native.constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return {};
    struct stat st {};
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
        ::close(fd);
        return {};
    }
    QFile file;
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        return {};
    }
    QImageReader reader(&file);
    reader.setAllocationLimit(kPictureLimitMB);
    return reader.read();
}

}  // namespace redadar::view
