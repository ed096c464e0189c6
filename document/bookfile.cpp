// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "bookfile.h"

#include <QFile>

#include <cstring>
#include <filesystem>

#include "atomicsave.h"
#include "bookread.h"
#include "shortage.h"

namespace redadar {

namespace {

// Reads and writes a docstore as a book file, reporting refusals as a BookResult with a reason.
// Reading fills a separate store through loadBook and then moves its fields into the caller's.
// Writing encodes the whole store in memory before it looks at the path, then hands the bytes to
// replaceFile.
BookResult refused(const std::string& reason)
{
    return BookResult{false, reason};
}

// The system's own words for an error, in the user's language where it has them.
std::string systemReason(int error)
{
    return QString::fromLocal8Bit(std::strerror(error)).toStdString();
}

}  // namespace

std::u16string folderOf(std::u16string_view path)
{
    // Either separator counts, and the last one is kept: "/a/b.fln" gives "/a/", a bare name gives
    // an empty string.
    const auto cut = path.find_last_of(u"/\\");
    if (cut == std::u16string_view::npos)
        return {};
    return std::u16string(path.substr(0, cut + 1));
}

BookResult readBook(const QString& path, docstore& store, const ScanProgress& progress,
                    std::vector<bool>* tags)
{
    return refusingShortage(
        [&]() -> BookResult {
            // Read aside and moved in at the end, where nothing can fail any more: a shortage
            // at any step leaves the store as it was.
            std::u16string docdir = folderOf(path.toStdU16String());
            docstore fresh;
            std::vector<bool> freshTags;
            if (auto refusal = loadBook(QFile::encodeName(path).toStdString(), fresh, progress,
                                        tags ? &freshTags : nullptr))
                return refused(*refusal);
            store.doctext = std::move(fresh.doctext);
            store.doclen = fresh.doclen;
            store.hversion.swap(fresh.hversion);
            for (std::u16string docstore::*field : kStoreHeadFields)
                (store.*field).swap(fresh.*field);
            // docdir was built before the load because allocating it here could fail with the
            // store half changed.
            store.docdir.swap(docdir);
            if (tags)
                tags->swap(freshTags);
            return {};
        },
        [] { return refused(kShortageReason); });
}

namespace {

BookResult write(const QString& path, const docstore& store, LinkAtPath links)
{
    std::string bytes;
    if (auto error = encodeBook(store, bytes)) {
        char code[16];
        // Pads to at least four digits: 0xE9 is shown as U+00E9.
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(error->character));
        return refused(std::string("Shift-JISで書けない文字があります (") + code + ")");
    }
    const std::string native = QFile::encodeName(path).toStdString();
    if (native.empty())
        return refused(systemReason(ENOENT));
    std::error_code ec;
    // Follow judges what a link points to, Replace the link itself, so a link to a device is
    // refused only under Follow.
    const auto status = links == LinkAtPath::Follow ? std::filesystem::status(native, ec)
                                                    : std::filesystem::symlink_status(native, ec);
    // A missing file passes, and so does a directory, which replaceFile answers with EISDIR and
    // thus the system's own words.
    if (!ec && std::filesystem::exists(status) && !std::filesystem::is_regular_file(status)
        && !std::filesystem::is_directory(status) && !std::filesystem::is_symlink(status))
        return refused("普通のファイルではありません");
    if (const int error = replaceFile(native, bytes, links))
        return refused(systemReason(error));
    // Reached only once the new file is in place; the count is ignored, so leftovers that stay do
    // not turn a finished save into a refusal.
    removeStaleTemporaries(native);
    return {};
}

}  // namespace

BookResult writeBook(const QString& path, const docstore& store, LinkAtPath links)
{
    return refusingShortage([&] { return write(path, store, links); },
                            [] { return refused(kShortageReason); });
}

}  // namespace redadar
