// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "bookfile.h"

#include <QFile>
#include <QSaveFile>

#include "bookread.h"

namespace redadar {

namespace {

BookResult refused(const std::string& reason) { return BookResult{false, reason}; }

std::string withDetail(const char* what, const QString& detail)
{
    return std::string(what) + " (" + detail.toStdString() + ")";
}

}  // namespace

std::u16string folderOf(std::u16string_view path)
{
    const auto cut = path.find_last_of(u"/\\");
    if (cut == std::u16string_view::npos)
        return {};
    return std::u16string(path.substr(0, cut + 1));
}

BookResult readBook(const QString& path, docstore& store, const ScanProgress& progress,
                    std::vector<bool>* tags)
{
    if (auto refusal = loadBook(QFile::encodeName(path).toStdString(), store, progress, tags))
        return refused(*refusal);
    store.docdir = folderOf(path.toStdU16String());
    return {};
}

BookResult writeBook(const QString& path, const docstore& store)
{
    std::string bytes;
    if (auto error = encodeBook(store, bytes)) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(error->character));
        return refused(std::string("Shift-JISで書けない文字があります (") + code + ")");
    }
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        return refused(withDetail("書き込めません", file.errorString()));
    if (file.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size())) {
        const QString detail = file.errorString();
        file.cancelWriting();
        file.commit();
        return refused(withDetail("書き込めません", detail));
    }
    if (!file.commit())
        return refused(withDetail("書き込めません", file.errorString()));
    return {};
}

}  // namespace redadar
