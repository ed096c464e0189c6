// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The reader that ships against the reference reader. Any bytes, as a book in a memory
// file, are read by loadBook on 1, 2, 3 and 8 threads in chunks so small that every
// input crosses many of their boundaries, and by the reference reader, which decodes,
// joins and scans the whole text at once: both accept or refuse alike, with the same
// reason, and an accepted book has the same segments, head fields and tags.
#include <cstddef>
#include <cstdint>
#include <string>

#include <sys/mman.h>
#include <unistd.h>

#include "check.h"
#include "document/bookread.h"
#include "tests/support/referencereader.h"

namespace {

using namespace redadar;

// The memory file the input is written into, read through its /proc path as a book.
struct MemoryBook {
    int fd = ::memfd_create("book", MFD_CLOEXEC);
    std::string path = "/proc/self/fd/" + std::to_string(fd);

    void write(const std::uint8_t* data, std::size_t size) const
    {
        check(::ftruncate(fd, 0) == 0);
        for (std::size_t done = 0; done < size;) {
            const ssize_t n = ::pwrite(fd, data + done, size - done, off_t(done));
            check(n > 0);
            done += std::size_t(n);
        }
    }
};

bool sameBook(const docstore& a, const docstore& b)
{
    if (std::u16string_view(a.doctext) != std::u16string_view(b.doctext) || a.doclen != b.doclen)
        return false;
    for (std::u16string docstore::*field : kStoreHeadFields)
        if (a.*field != b.*field)
            return false;
    return a.hversion == b.hversion;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static const MemoryBook book;
    check(book.fd >= 0);
    book.write(data, size);

    std::u16string joined;
    reference::decodeJoined(std::string_view(reinterpret_cast<const char*>(data), size), joined);
    docstore expected;
    std::vector<bool> expectedTags;
    const std::optional<Refusal> expectedRefusal =
        reference::scanBook(std::move(joined), expected, {}, &expectedTags);

    // Chunks of a few bytes to a few hundred, the input's first byte choosing, so that
    // two-byte characters, line ends and brackets fall on their edges.
    const std::int64_t chunk = size > 0 ? 1 + data[0] % 97 : 1;
    for (const int threads : {1, 2, 3, 8}) {
        docstore store;
        std::vector<bool> tags;
        const std::optional<Refusal> refusal =
            loadBook(book.path, store, {}, &tags, threads, chunk);
        check(refusal.has_value() == expectedRefusal.has_value());
        if (refusal) {
            check(*refusal == *expectedRefusal);
            continue;
        }
        check(sameBook(store, expected));
        check(tags == expectedTags);
    }
    return 0;
}
