// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Any bytes as a book file on disk, read as the window reads it. An accepted book is
// saved, then saved again with other content through writes that fail part-way at a
// place the input chooses: a save writes exactly the writer's bytes or leaves the old
// file as it was, and no temporary is ever left beside it. A book whose overlapping tags
// would make far more text than the file holds is passed over (textbound.h).
#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include <unistd.h>

#include "bookfolder.h"
#include "check.h"
#include "document/atomicsave.h"
#include "document/bookfile.h"
#include "tests/support/referencereader.h"
#include "textbound.h"

namespace {

int gWritesLeft = 0;

ssize_t failingWrite(int fd, const void* data, size_t size)
{
    if (gWritesLeft-- > 0)
        return ::write(fd, data, size > 1 ? size / 2 : size);
    errno = ENOSPC;
    return -1;
}

std::string contents(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    using namespace redadar;
    {
        std::u16string joined;
        reference::decodeJoined(std::string_view(reinterpret_cast<const char*>(data), size),
                                joined);
        if (!withinTextBound(joined))
            return 0;
    }
    const QString folder = BookFolder::get().scratch();
    const std::string native = QFile::encodeName(folder).toStdString();
    const std::string book = native + "book.fln";
    const std::string out = native + "out.fln";
    std::filesystem::remove(out);
    {
        std::ofstream file(book, std::ios::binary | std::ios::trunc);
        file.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }

    docstore store;
    const BookResult read = readBook(folder + QStringLiteral("book.fln"), store);
    if (!read.ok) {
        check(!read.reason.empty());
        return 0;
    }
    check(store.docdir == folder.toStdU16String());

    SaveCalls calls = systemSaveCalls();
    calls.anonymousTemporaries = size % 2 == 0;
    const SaveCalls previous = setSaveCalls(calls);

    std::string first;
    check(!encodeBook(store, first));
    check(writeBook(folder + QStringLiteral("out.fln"), store).ok);
    check(contents(out) == first);

    docstore other = store;
    check(sethead(other, {u"fuzz", u"", u"1", u"1", u""}));
    std::string second;
    check(!encodeBook(other, second));
    calls.write = failingWrite;
    setSaveCalls(calls);
    gWritesLeft = size > 0 ? data[0] % 8 : 0;
    const BookResult again = writeBook(folder + QStringLiteral("out.fln"), other);
    setSaveCalls(previous);
    check(contents(out) == (again.ok ? second : first));
    check(again.ok || !again.reason.empty());

    int entries = 0;
    for (const auto& entry : std::filesystem::directory_iterator(native)) {
        const std::string name = entry.path().filename().string();
        check(name == "book.fln" || name == "out.fln");
        ++entries;
    }
    check(entries == 2);
    return 0;
}
