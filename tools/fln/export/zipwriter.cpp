// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "zipwriter.h"

#include <QFile>

#include <zip.h>

namespace fln::epub {

ZipWriter::ZipWriter(const QString& path, std::time_t stamp)
    : stamp_(stamp)
{
    int code = 0;
    // Truncate: whatever lies at the path now is replaced only at a successful close.
    archive_ = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (!archive_) {
        zip_error_t error;
        zip_error_init_with_code(&error, code);
        error_ = QString::fromLocal8Bit(zip_error_strerror(&error));
        zip_error_fini(&error);
    }
}

ZipWriter::~ZipWriter()
{
    if (archive_)
        zip_discard(archive_);
}

bool ZipWriter::fail(const QString& what)
{
    error_ = what + ": " + QString::fromLocal8Bit(zip_strerror(archive_));
    return false;
}

bool ZipWriter::add(const QString& name, QByteArray data, bool stored)
{
    if (!archive_)
        return false;
    held_.push_back(std::move(data));
    const QByteArray& bytes = held_.back();
    zip_source_t* source =
        zip_source_buffer(archive_, bytes.constData(), zip_uint64_t(bytes.size()), 0);
    if (!source)
        return fail(name);
    const zip_int64_t index =
        zip_file_add(archive_, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
    if (index < 0) {
        zip_source_free(source);
        return fail(name);
    }
    const auto entry = zip_uint64_t(index);
    if (zip_set_file_compression(archive_, entry, stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0) != 0
        || zip_file_set_mtime(archive_, entry, stamp_, 0) != 0)
        return fail(name);
    return true;
}

bool ZipWriter::finish()
{
    if (!archive_)
        return false;
    if (zip_close(archive_) != 0) {
        fail("writing the archive");
        zip_discard(archive_);
        archive_ = nullptr;
        return false;
    }
    archive_ = nullptr;
    return true;
}

}  // namespace fln::epub
