// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "bookfile.h"

#include <QFile>

#include <cstring>
#include <filesystem>

#include "atomicsave.h"

namespace redadar {

namespace {

// Past this a file cannot hold a book of 10000 segments of 32767 characters, however
// it is laid out; refusing it early keeps a stray huge file from exhausting memory.
constexpr qint64 kMaxBookBytes = qint64(1) << 30;

BookResult refused(const std::string& reason) { return BookResult{false, reason}; }

std::string withDetail(const char* what, const QString& detail)
{
    return std::string(what) + " (" + detail.toStdString() + ")";
}

// The system's own words for an error, in the user's language where it has them.
std::string systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error)).toStdString();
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
    std::error_code ec;
    const auto status = std::filesystem::status(path.toStdString(), ec);
    if (ec || !std::filesystem::exists(status))
        return refused("ファイルがありません");
    // A folder, a pipe or a device is no book, and reading a pipe could block for ever.
    if (!std::filesystem::is_regular_file(status))
        return refused("普通のファイルではありません");

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return refused(withDetail("ファイルを開けません", file.errorString()));
    const qint64 size = file.size();
    if (size > kMaxBookBytes)
        return refused("ファイルが大きすぎます");

    // The file is mapped rather than copied where it can be, so a large book holds its
    // bytes and one decoded copy at most, and the copy becomes doctext in place.
    QByteArray copy;
    const char* data = nullptr;
    if (size > 0) {
        data = reinterpret_cast<const char*>(file.map(0, size));
        if (!data) {
            copy = file.read(size);
            if (copy.size() != size)
                return refused(withDetail("ファイルを読めません", file.errorString()));
            data = copy.constData();
        }
    }
    const std::string_view bytes(data ? data : "", static_cast<std::size_t>(size));
    std::u16string joined;
    sjis::decodeJoined(bytes, joined);
    copy = QByteArray();
    file.close();

    if (auto refusal = scanBook(std::move(joined), store, progress, kTrackWidth, tags))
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
    const std::string native = QFile::encodeName(path).toStdString();
    if (native.empty())
        return refused(systemReason(ENOENT));
    std::error_code ec;
    const auto status = std::filesystem::status(native, ec);
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status) &&
        !std::filesystem::is_directory(status))
        return refused("普通のファイルではありません");
    if (const int error = replaceFile(native, bytes))
        return refused(systemReason(error));
    removeStaleTemporaries(native);
    return {};
}

}  // namespace redadar
