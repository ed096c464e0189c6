// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Reading a book without holding the file beside its text: open and check the file,
// decode its chunks (chunkpipeline.h) while the calling thread scans their brackets in
// file order, reporting progress and stopping early once nothing that follows can
// matter, then gather the segments.
//
// The text is decoded without its angle brackets into one region, and in a usual book,
// whose segments lie in it one after another, its pages become doctext's without a copy.
// Bytes are read with pread rather than mapped, so a file truncated meanwhile gives a
// short read and a refusal rather than SIGBUS; the file's size and modification time
// are compared before and after, and a watch notices a write that keeps both.
#include "bookread.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <optional>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "changewatch.h"
#include "chunkpipeline.h"
#include "exacttext.h"
#include "fileformat.h"
#include "fileread.h"
#include "shortage.h"
#include "textregion.h"

namespace redadar {

namespace {

// Past this a file cannot hold a book of 10000 segments of 32767 characters, however it
// is laid out; refusing it early keeps a stray huge file from exhausting memory.
constexpr std::int64_t kMaxBookBytes = std::int64_t(1) << 30;

const char* const kChanged = "読んでいる間にファイルが変わりました";

std::string withDetail(const char* what, int error)
{
    return std::string(what) + " (" + std::strerror(error) + ")";
}

bool sameFile(const struct stat& a, const struct stat& b)
{
    return a.st_size == b.st_size && a.st_mtim.tv_sec == b.st_mtim.tv_sec
        && a.st_mtim.tv_nsec == b.st_mtim.tv_nsec && a.st_ino == b.st_ino;
}

// Where a file's characters begin: a file whose first byte after its line ends is not
// "<" is refused from its first bytes, before anything is decoded.
std::optional<Refusal> checkFirstByte(int fd, std::int64_t size)
{
    unsigned char head[4096];
    const std::int64_t n = readAt(fd, head, std::min<std::int64_t>(size, sizeof head), 0);
    if (n < 0)
        return withDetail("ファイルを読めません", errno);
    for (std::int64_t i = 0; i < n; ++i) {
        if (head[i] == '\r' || head[i] == '\n')
            continue;
        if (head[i] != '<')
            return Refusal("先頭がタグではありません");
        break;
    }
    return std::nullopt;
}

// The scan of the decoded chunks, in file order, by the brackets their decoder listed.
class BracketScan {
public:
    BracketScan(const ScanProgress& progress, std::int64_t size)
        : progress_(progress)
        , steps_(progress, size)
    {}

    // Scans a chunk in pieces that end where the next progress report falls, the byte
    // position taken in proportion within it. Its brackets are gone afterwards.
    std::optional<Refusal> scan(Chunk& chunk)
    {
        std::optional<Refusal> refusal;
        const std::int64_t origin = scanner_.scanned();
        const std::vector<std::uint32_t>& angles = chunk.angles;
        // The brackets were left out of the chunk's characters: bracket a stands a places
        // further on in the joined text than its index.
        const auto n = static_cast<std::int64_t>(chunk.chars + angles.size());
        auto offset = [&](std::size_t a) {
            return static_cast<std::int64_t>((angles[a] >> 1) + a);
        };
        const std::int64_t bytes = chunk.byteTo - chunk.byteFrom;
        std::size_t a = 0;
        for (std::int64_t i = 0; i < n && !refusal && !scanner_.settled();) {
            std::int64_t to = n;
            if (progress_) {
                const std::int64_t want = steps_.next() - chunk.byteFrom;
                if (want < bytes)
                    to = std::clamp((want * n + bytes - 1) / bytes, i + 1, n);
            }
            for (; a < angles.size() && offset(a) < to && !refusal; ++a) {
                const std::int64_t at = origin + offset(a);
                if (!scanner_.listEnded())
                    brackets_.push_back(std::uint64_t(at) << 1 | (angles[a] & 1));
                refusal = scanner_.angle(at, angles[a] & 1);
            }
            if (!refusal)
                refusal = scanner_.reach(origin + to);
            i = to;
            steps_.report(chunk.byteFrom + (i == n ? bytes : i * bytes / n));
        }
        std::vector<std::uint32_t>().swap(chunk.angles);
        return refusal;
    }

    void report(std::int64_t position) { steps_.report(position); }

    SegmentScanner& scanner() { return scanner_; }
    // The joined text's brackets in the list, as the region leaves them out: position
    // shifted left by one, bit 0 set for ">".
    const std::vector<std::uint64_t>& brackets() const { return brackets_; }

private:
    const ScanProgress& progress_;
    ProgressSteps steps_;
    SegmentScanner scanner_;
    std::vector<std::uint64_t> brackets_;
};

// Whether the segments follow one another with nothing between them but brackets, as in
// any usual book: then they are the first units of the text without brackets, in order.
bool packedSegments(const std::vector<SegmentSpan>& spans,
                    const std::vector<std::uint64_t>& brackets)
{
    // Brackets before a joined-text position, counted from the bracket at index a on.
    auto bracketsBefore = [&](std::int64_t pos, std::size_t& a) {
        while (a < brackets.size() && std::int64_t(brackets[a] >> 1) < pos)
            ++a;
        return static_cast<std::int64_t>(a);
    };
    std::int64_t written = 0;
    std::int64_t previousEnd = 0;
    std::size_t a = 0;
    for (const SegmentSpan& s : spans) {
        const std::int64_t before = bracketsBefore(s.from, a);
        std::size_t b = a;
        const std::int64_t inside = bracketsBefore(s.from + s.length, b) - before;
        if (s.from < previousEnd || s.from - before != written || inside != 0)
            return false;
        written += s.length;
        previousEnd = s.from + s.length;
    }
    return true;
}

// Puts the segments together out of the text without brackets, their brackets in place.
void rebuildSegments(const std::vector<SegmentSpan>& spans,
                     const std::vector<std::uint64_t>& brackets, const char16_t* text,
                     char16_t* out)
{
    for (const SegmentSpan& s : spans) {
        auto at = static_cast<std::size_t>(
            std::lower_bound(brackets.begin(), brackets.end(), std::uint64_t(s.from) << 1)
            - brackets.begin());
        for (std::int64_t pos = s.from, end = s.from + s.length; pos < end;) {
            const std::int64_t next =
                at < brackets.size() ? std::min(end, std::int64_t(brackets[at] >> 1)) : end;
            const auto run = static_cast<std::size_t>(next - pos);
            std::memcpy(out, text + (pos - static_cast<std::int64_t>(at)), run * sizeof(char16_t));
            out += run;
            pos = next;
            if (pos < end) {
                *out++ = (brackets[at] & 1) ? u'>' : u'<';
                ++pos;
                ++at;
            }
        }
    }
}

// The segments out of a region that holds the joined text without its brackets, into a
// string of exactly their size; packed, the region's pages are moved into the string.
std::u16string gatherBracketless(const std::vector<SegmentSpan>& spans,
                                 const std::vector<std::uint64_t>& brackets, char16_t* text)
{
    const std::size_t total = totalLength(spans);
    if (packedSegments(spans, brackets))
        return exactText(
            total, [&](char16_t* out) { moveInto(out, text, total); }, movableCapacity(total));
    return exactText(total, [&](char16_t* out) { rebuildSegments(spans, brackets, text, out); });
}

}  // namespace

namespace {

std::optional<Refusal> readBookFile(const std::string& path, docstore& store,
                                    const ScanProgress& progress, std::vector<bool>* tags,
                                    int threads, std::int64_t chunkBytes)
{
    // Non-blocking: a name swapped for a FIFO after any earlier check cannot hang here.
    const FileHandle file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (file.fd() < 0) {
        if (errno == ENOENT || errno == ENOTDIR)
            return Refusal("ファイルがありません");
        return withDetail("ファイルを開けません", errno);
    }
    // Watched before its size and time are taken: a write from then on is noticed even
    // where it leaves both as they were.
    ChangeWatch watch(file.fd());
    struct stat before {};
    if (::fstat(file.fd(), &before) != 0)
        return withDetail("ファイルを開けません", errno);
    // A folder, a pipe or a device is no book, and reading a pipe could block for ever.
    if (!S_ISREG(before.st_mode))
        return Refusal("普通のファイルではありません");
    const std::int64_t size = before.st_size;
    if (size > kMaxBookBytes)
        return Refusal("ファイルが大きすぎます");
    if (size == 0)
        return Refusal("ファイルが空です");
    if (auto r = checkFirstByte(file.fd(), size))
        return r;

    const TextRegion region(static_cast<std::size_t>(size) + kTextOffset);
    if (!region.data())
        return Refusal(kShortageReason);
    char16_t* const joined = region.data() + kTextOffset;
    BracketScan scan(progress, size);
    bool reachedEnd = true;
    {
        ChunkPipeline pipeline(file.fd(), size, joined, threads,
                               chunkBytes > 0 ? chunkBytes : ChunkPipeline::kChunkBytes);
        std::optional<Refusal> refusal;
        for (std::int64_t k = 0; k < pipeline.count() && !refusal; ++k) {
            if (scan.scanner().settled()) {
                reachedEnd = false;
                break;
            }
            Chunk& chunk = pipeline.next(k);
            switch (chunk.error) {
            case ChunkError::None:
                // A chunk of only brackets and line ends has no characters but brackets.
                if (chunk.chars != 0 || !chunk.angles.empty())
                    refusal = scan.scan(chunk);
                break;
            case ChunkError::Changed:
                refusal = Refusal(kChanged);
                break;
            case ChunkError::Failed:
                refusal = withDetail("ファイルを読めません", chunk.errorNumber);
                break;
            case ChunkError::NoMemory:
                refusal = Refusal(kShortageReason);
                break;
            }
        }
        pipeline.finish();
        if (refusal)
            return refusal;
    }
    SegmentScanner& scanner = scan.scanner();
    if (reachedEnd && !scanner.settled()) {
        if (auto r = scanner.finish())
            return r;
    }
    scan.report(size);

    struct stat after {};
    if (::fstat(file.fd(), &after) != 0 || !sameFile(before, after) || watch.changed())
        return Refusal(kChanged);

    const std::vector<SegmentSpan>& spans = scanner.spans();
    docstore read;
    read.doclen = lengthsOf(spans);
    if (auto r = checkHead(read.doclen))
        return r;
    read.doctext = gatherBracketless(spans, scan.brackets(), joined);
    readHead(read);
    std::vector<bool> kinds;
    if (tags)
        kinds = tagsOf(spans);

    // Nothing that follows can fail: the store changes whole or not at all.
    store.doctext = std::move(read.doctext);
    store.doclen = read.doclen;
    store.hversion = std::move(read.hversion);
    for (const auto field : kStoreHeadFields)
        store.*field = std::move(read.*field);
    if (tags)
        *tags = std::move(kinds);
    return std::nullopt;
}

}  // namespace

std::optional<Refusal> loadBook(const std::string& path, docstore& store,
                                const ScanProgress& progress, std::vector<bool>* tags, int threads,
                                std::int64_t chunkBytes)
{
    return refusingShortage(
        [&] { return readBookFile(path, store, progress, tags, threads, chunkBytes); },
        [] { return std::optional<Refusal>(kShortageReason); });
}

}  // namespace redadar
