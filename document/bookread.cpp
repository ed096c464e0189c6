// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Reading a book in parallel without holding the file beside its text.
//
// The file is cut into chunks of kChunkBytes. Shift-JIS resynchronises at any byte below
// 0x40, which can never be the second byte of a character, so a chunk that starts at such
// a byte decodes alone exactly as it would within the whole file: chunk k runs from the
// first such byte at or after k * kChunkBytes to the first at or after the next chunk's
// start (a chunk without one is empty and its neighbour takes its bytes). The text is
// decoded without its angle brackets, which the decoder lists as it goes. The calling
// thread scans the chunks' brackets in file order as they become ready, reporting
// progress as it goes, and stops early once nothing that follows can matter.
//
// A lone reader decodes its chunks in file order straight into a region. In a usual book
// the segments then lie in the region one after another, and the region's pages become
// doctext's without a copy.
//
// Several readers first only count each chunk's characters and list its brackets; the
// scan then knows the segments, and the counts where each chunk's characters begin. In
// a usual book, whose segments lie one after another, the readers then decode the
// chunks again (from the page cache) straight into doctext at those places, so that its
// pages are first touched on all threads at once and nothing is copied afterwards.
//
// Bytes are read with pread rather than mapped, so a file truncated meanwhile gives a
// short read and a refusal rather than SIGBUS; the file's size and modification time
// are compared before and after.
#include "bookread.h"

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include "changewatch.h"
#include "exacttext.h"
#include "fileformat.h"
#include "sjis.h"

namespace redadar {

namespace {

// Past this a file cannot hold a book of 10000 segments of 32767 characters, however it
// is laid out; refusing it early keeps a stray huge file from exhausting memory.
constexpr std::int64_t kMaxBookBytes = std::int64_t(1) << 30;
constexpr std::int64_t kChunkBytes = std::int64_t(1) << 18;
constexpr std::int64_t kLookAhead = std::int64_t(1) << 14;
constexpr int kMaxThreads = 8;
constexpr std::int64_t kAheadBytes = std::int64_t(16) << 20;
constexpr std::size_t kHugePage = std::size_t(2) << 20;
// Where in its page a lone reader's text begins: where malloc puts a large block within
// its pages, so that the text's pages can become doctext's as they are (moveInto).
constexpr std::size_t kTextOffset = 16 / sizeof(char16_t);

std::string withDetail(const char* what, int error)
{
    return std::string(what) + " (" + std::strerror(error) + ")";
}

// Asks for huge pages where a buffer spans whole ones: far fewer page faults while a
// large text is first written.
void adviseHugePages(void* data, std::size_t bytes)
{
    const auto from = (reinterpret_cast<std::uintptr_t>(data) + kHugePage - 1) & ~(kHugePage - 1);
    const auto to = (reinterpret_cast<std::uintptr_t>(data) + bytes) & ~(kHugePage - 1);
    if (to > from)
        ::madvise(reinterpret_cast<void*>(from), to - from, MADV_HUGEPAGE);
}

class FileHandle {
public:
    explicit FileHandle(int fd)
        : fd_(fd)
    {}
    ~FileHandle()
    {
        if (fd_ >= 0)
            ::close(fd_);
    }
    FileHandle(const FileHandle&) = delete;
    FileHandle& operator=(const FileHandle&) = delete;
    int fd() const { return fd_; }

private:
    int fd_;
};

// Anonymous memory for the decoded text, its pages handed back once copied.
class Region {
public:
    explicit Region(std::size_t units)
        : bytes_(std::max<std::size_t>(units, 1) * sizeof(char16_t))
    {
        void* p = ::mmap(nullptr, bytes_, PROT_READ | PROT_WRITE,
                         MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (p != MAP_FAILED) {
            data_ = static_cast<char16_t*>(p);
            adviseHugePages(p, bytes_);
        }
    }
    ~Region()
    {
        if (data_)
            ::munmap(data_, bytes_);
    }
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    char16_t* data() const { return data_; }

    // Hands back the whole pages between two unit offsets.
    void release(std::size_t fromUnit, std::size_t toUnit) const
    {
        const std::size_t page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
        const std::size_t from = (fromUnit * sizeof(char16_t) + page - 1) / page * page;
        const std::size_t to = toUnit * sizeof(char16_t) / page * page;
        if (to > from)
            ::madvise(reinterpret_cast<char*>(data_) + from, to - from, MADV_DONTNEED);
    }

private:
    std::size_t bytes_;
    char16_t* data_ = nullptr;
};

enum class ChunkError { None, Changed, Failed };

struct Chunk {
    std::int64_t byteFrom = 0;  // the bytes decoded: [byteFrom, byteTo)
    std::int64_t byteTo = 0;
    std::size_t at = 0;                 // first unit of its characters in the text without brackets
    std::size_t chars = 0;              // its characters, brackets left out
    std::vector<std::uint32_t> angles;  // as sjis::decodeJoinedMarked lists them
    ChunkError error = ChunkError::None;
    int errorNumber = 0;
    std::atomic<bool> done{false};
    std::atomic<bool> placed{false};  // decoded again into its place
};

// Reads count bytes at offset unless the file ends first; -1 on an error (errno set).
std::int64_t readAt(int fd, unsigned char* into, std::int64_t count, std::int64_t offset)
{
    std::int64_t got = 0;
    while (got < count) {
        const ssize_t n =
            ::pread(fd, into + got, static_cast<std::size_t>(count - got), offset + got);
        if (n < 0) {
            if (errno == EINTR)
                continue;
            return -1;
        }
        if (n == 0)
            break;
        got += n;
    }
    return got;
}

bool resynchronises(unsigned char b)
{
    return b < 0x40;
}

class ChunkReader {
public:
    // A reader that is the only one decodes straight into the region: its chunks come in
    // file order, so each one starts where the last one ended, and the region holds the
    // joined text without its brackets. Without a region a reader only counts.
    ChunkReader(int fd, std::int64_t size, const Region* region, std::atomic<std::size_t>& used)
        : fd_(fd)
        , size_(size)
        , region_(region)
        , used_(used)
    {}

    void decode(std::int64_t k, Chunk& chunk)
    {
        const std::int64_t from = k * kChunkBytes;
        const std::int64_t nominal = std::min(size_, from + kChunkBytes) - from;
        std::int64_t got = fill(from, 0, std::min(size_ - from, nominal + kLookAhead), chunk);
        if (got < 0)
            return;
        std::int64_t start = 0;
        if (k > 0) {
            while (start < nominal && !resynchronises(bytes_[std::size_t(start)]))
                ++start;
            if (start == nominal) {
                chunk.byteFrom = chunk.byteTo = from + nominal;
                return;
            }
        }
        std::int64_t end = nominal;
        for (;;) {
            while (end < got && !resynchronises(bytes_[std::size_t(end)]))
                ++end;
            if (end < got || from + got == size_)
                break;
            got = fill(from, got, std::min(size_ - from - got, kLookAhead), chunk);
            if (got < 0)
                return;
        }
        const std::string_view run(reinterpret_cast<const char*>(bytes_.data()) + start,
                                   static_cast<std::size_t>(end - start));
        chunk.byteFrom = from + start;
        chunk.byteTo = from + end;
        if (!region_) {
            chunk.chars = sjis::countBracketless(run, chunk.angles);
            return;
        }
        chunk.at = used_.load(std::memory_order_relaxed);
        chunk.chars =
            sjis::decodeJoinedMarked(run, region_->data() + chunk.at, chunk.angles, false);
        used_.store(chunk.at + chunk.chars, std::memory_order_relaxed);
    }

    // Decodes a counted chunk again, its first room units into out.
    void place(Chunk& chunk, char16_t* out, std::size_t room)
    {
        const std::int64_t n = chunk.byteTo - chunk.byteFrom;
        if (fill(chunk.byteFrom, 0, n, chunk) < 0)
            return;
        const std::string_view run(reinterpret_cast<const char*>(bytes_.data()),
                                   static_cast<std::size_t>(n));
        // Other characters than counted: other bytes than before.
        if (sjis::decodeBracketless(run, out, room) != chunk.chars)
            chunk.error = ChunkError::Changed;
    }

private:
    // Appends count bytes from from + have to the buffer; the new length, or -1 after
    // marking the chunk.
    std::int64_t fill(std::int64_t from, std::int64_t have, std::int64_t count, Chunk& chunk)
    {
        bytes_.resize(std::size_t(have + count));
        const std::int64_t n = readAt(fd_, bytes_.data() + have, count, from + have);
        if (n < 0) {
            chunk.error = ChunkError::Failed;
            chunk.errorNumber = errno;
            return -1;
        }
        if (n < count) {
            chunk.error = ChunkError::Changed;
            return -1;
        }
        return have + count;
    }

    int fd_;
    std::int64_t size_;
    const Region* region_;
    std::atomic<std::size_t>& used_;
    std::vector<unsigned char> bytes_;
};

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

// Copies units from src to dst, moving the whole pages between them where the two sit
// alike within their pages: the source's pages then become the destination's as they
// are, rather than the kernel zeroing fresh ones for a copy. Both ranges are wholly the
// caller's; the source's pages are gone from it afterwards.
// Waits until flag is set, taking on claimed chunks meanwhile rather than idling.
template <class Claim, class Work>
void helpUntil(const std::atomic<bool>& flag, Claim claim, Work work)
{
    while (!flag.load(std::memory_order_acquire)) {
        if (const std::int64_t k = claim(); k >= 0)
            work(k);
        else
            flag.wait(false, std::memory_order_acquire);
    }
}

void moveInto(char16_t* dst, char16_t* src, std::size_t units)
{
    const auto page = static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE));
    auto* d = reinterpret_cast<unsigned char*>(dst);
    auto* s = reinterpret_cast<unsigned char*>(src);
    std::size_t left = units * sizeof(char16_t);
    if ((reinterpret_cast<std::uintptr_t>(d) - reinterpret_cast<std::uintptr_t>(s)) % page == 0) {
        // A move stays within one mapping of the source, whose huge-page advice splits it
        // at huge-page boundaries: page by page up to each.
        const std::size_t head = (page - reinterpret_cast<std::uintptr_t>(s) % page) % page;
        if (head < left) {
            std::memcpy(d, s, head);
            d += head;
            s += head;
            left -= head;
            while (left >= page) {
                const auto at = reinterpret_cast<std::uintptr_t>(s);
                const std::size_t toBoundary = kHugePage - at % kHugePage;
                const std::size_t bytes = std::min(left / page * page, toBoundary);
                if (::mremap(s, bytes, bytes, MREMAP_MAYMOVE | MREMAP_FIXED, d) == MAP_FAILED)
                    break;
                d += bytes;
                s += bytes;
                left -= bytes;
            }
        }
    }
    std::memcpy(d, s, left);
}

std::size_t totalLength(const std::vector<SegmentSpan>& spans)
{
    std::size_t total = 0;
    for (const SegmentSpan& s : spans)
        total += static_cast<std::size_t>(s.length);
    return total;
}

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
        return exactText(total, [&](char16_t* out) { moveInto(out, text, total); });
    return exactText(total, [&](char16_t* out) { rebuildSegments(spans, brackets, text, out); });
}

// Decodes the counted chunks [0, last) again on threads threads, each at its unit in out
// and nothing at or past units. The calling thread takes its share and hands done(k) the
// chunks done in file order. Refuses as the chunks found; every thread is joined on return.
std::optional<Refusal> placeChunks(int fd, std::int64_t size, Chunk* chunks, std::int64_t last,
                                   char16_t* out, std::size_t units, int threads,
                                   const std::function<void(std::int64_t)>& done)
{
    std::atomic<std::int64_t> next{0};
    std::atomic<bool> failed{false};
    std::atomic<std::size_t> unused{0};
    // The calling thread claims past a failure: what it waits for is then never left
    // unclaimed.
    auto claim = [&](bool mine) -> std::int64_t {
        if (!mine && failed.load(std::memory_order_relaxed))
            return -1;
        const std::int64_t k = next.fetch_add(1);
        return k < last ? k : -1;
    };
    auto place = [&](ChunkReader& reader, std::int64_t k) {
        Chunk& chunk = chunks[static_cast<std::size_t>(k)];
        chunk.error = ChunkError::None;
        if (chunk.chars != 0)
            reader.place(chunk, out + chunk.at, std::min(chunk.chars, units - chunk.at));
        if (chunk.error != ChunkError::None)
            failed = true;
        chunk.placed.store(true, std::memory_order_release);
        chunk.placed.notify_all();
    };
    std::vector<std::jthread> helpers;
    for (int t = 1; t < threads; ++t)
        helpers.emplace_back([&] {
            ChunkReader reader(fd, size, nullptr, unused);
            for (std::int64_t k; (k = claim(false)) >= 0;)
                place(reader, k);
        });
    ChunkReader own(fd, size, nullptr, unused);
    std::optional<Refusal> refusal;
    for (std::int64_t k = 0; k < last && !refusal; ++k) {
        Chunk& chunk = chunks[static_cast<std::size_t>(k)];
        helpUntil(
            chunk.placed, [&] { return claim(true); }, [&](std::int64_t k) { place(own, k); });
        if (chunk.error == ChunkError::Changed)
            refusal = Refusal("読んでいる間にファイルが変わりました");
        else if (chunk.error == ChunkError::Failed)
            refusal = withDetail("ファイルを読めません", chunk.errorNumber);
        else
            done(k);
    }
    failed = true;
    for (std::jthread& t : helpers)
        t.join();
    return refusal;
}

}  // namespace

std::optional<Refusal> loadBook(const std::string& path, docstore& store,
                                const ScanProgress& progress, std::vector<bool>* tags, int threads)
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

    const std::int64_t count = (size + kChunkBytes - 1) / kChunkBytes;
    const std::unique_ptr<Chunk[]> chunks(new Chunk[static_cast<std::size_t>(count)]);
    std::atomic<std::size_t> used{kTextOffset};
    std::atomic<std::int64_t> nextChunk{0};
    std::atomic<std::int64_t> scannedChunks{0};
    std::atomic<bool> stop{false};
    int wanted = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    wanted = static_cast<int>(
        std::clamp<std::int64_t>(wanted, 1, std::min<std::int64_t>(kMaxThreads, count)));
    // Several threads count and then decode, nearly twice the work of one: on two it
    // costs more than it gains, so two read as one.
    if (wanted == 2)
        wanted = 1;
    const bool alone = wanted == 1;
    // Only a lone reader decodes into a region; several count first.
    std::optional<Region> region;
    if (alone) {
        region.emplace(static_cast<std::size_t>(size) + kTextOffset);
        if (!region->data())
            return Refusal("メモリが足りません");
    }
    const Region* into = alone ? &*region : nullptr;
    // Decoding runs at most kAheadBytes ahead of the scan, so that what the scan stops
    // early (the end of the list) costs little, yet a thread the system holds back a
    // moment does not stall the others.
    const std::int64_t ahead = std::max<std::int64_t>(2 * wanted + 2, kAheadBytes / kChunkBytes);

    // The next chunk to decode; -1 when there is none left, -2 when the decoding is as
    // far ahead of the scan as it may be and wait is false.
    auto claim = [&](bool wait) -> std::int64_t {
        for (;;) {
            if (stop.load(std::memory_order_relaxed))
                return -1;
            std::int64_t k = nextChunk.load();
            if (k >= count)
                return -1;
            const std::int64_t scanned = scannedChunks.load();
            if (k >= scanned + ahead) {
                if (!wait)
                    return -2;
                scannedChunks.wait(scanned);
                continue;
            }
            if (nextChunk.compare_exchange_weak(k, k + 1))
                return k;
        }
    };
    auto decode = [&](ChunkReader& reader, std::int64_t k) {
        Chunk& chunk = chunks[static_cast<std::size_t>(k)];
        reader.decode(k, chunk);
        chunk.done.store(true, std::memory_order_release);
        chunk.done.notify_all();
    };

    std::vector<std::jthread> helpers;
    for (int t = 1; t < wanted; ++t)
        helpers.emplace_back([&] {
            ChunkReader reader(file.fd(), size, into, used);
            for (std::int64_t k; (k = claim(true)) >= 0;)
                decode(reader, k);
        });

    SegmentScanner scanner;
    ProgressSteps steps(progress, size);
    // Counting is the smaller part of the work where the decode follows it: the scan's
    // progress runs to a third of the bar, the decode's the rest.
    const std::int64_t share = alone ? 1 : 3;
    auto shown = [&](std::int64_t byte) { return byte / share; };
    auto byteShown = [&](std::int64_t position) { return position * share; };
    ChunkReader own(file.fd(), size, into, used);
    std::vector<std::uint64_t> brackets;  // the joined text's brackets in the list
    std::size_t units = 0;                // the text without brackets of the chunks scanned
    std::optional<Refusal> refusal;
    bool changed = false;
    bool reachedEnd = true;
    // Scans a decoded chunk by the brackets its decoder listed, in pieces that end where
    // the next progress report falls, the byte position taken in proportion within it.
    auto scanChunk = [&](Chunk& chunk) {
        const std::int64_t origin = scanner.scanned();
        const std::vector<std::uint32_t>& angles = chunk.angles;
        // The brackets were left out of the chunk's characters: bracket a stands a places
        // further on in the joined text than its index.
        const auto n = static_cast<std::int64_t>(chunk.chars + angles.size());
        auto offset = [&](std::size_t a) {
            return static_cast<std::int64_t>((angles[a] >> 1) + a);
        };
        const std::int64_t bytes = chunk.byteTo - chunk.byteFrom;
        std::size_t a = 0;
        for (std::int64_t i = 0; i < n && !refusal && !scanner.settled();) {
            std::int64_t to = n;
            if (progress) {
                const std::int64_t want = byteShown(steps.next()) - chunk.byteFrom;
                if (want < bytes)
                    to = std::clamp((want * n + bytes - 1) / bytes, i + 1, n);
            }
            for (; a < angles.size() && offset(a) < to && !refusal; ++a) {
                const std::int64_t at = origin + offset(a);
                if (!scanner.listEnded())
                    brackets.push_back(std::uint64_t(at) << 1 | (angles[a] & 1));
                refusal = scanner.angle(at, angles[a] & 1);
            }
            if (!refusal)
                refusal = scanner.reach(origin + to);
            i = to;
            steps.report(shown(chunk.byteFrom + (i == n ? bytes : i * bytes / n)));
        }
        std::vector<std::uint32_t>().swap(chunk.angles);
    };
    std::int64_t reached = 0;  // chunks scanned
    for (; reached < count && !refusal; ++reached) {
        const std::int64_t k = reached;
        if (scanner.settled()) {
            reachedEnd = false;
            break;
        }
        Chunk& chunk = chunks[static_cast<std::size_t>(k)];
        helpUntil(
            chunk.done, [&] { return claim(false); }, [&](std::int64_t k) { decode(own, k); });
        if (chunk.error == ChunkError::Changed) {
            changed = true;
            break;
        }
        if (chunk.error == ChunkError::Failed) {
            refusal = withDetail("ファイルを読めません", chunk.errorNumber);
            break;
        }
        if (!alone)
            chunk.at = units;
        units += chunk.chars;
        // A chunk of only brackets and line ends has no characters but brackets to scan.
        if (chunk.chars != 0 || !chunk.angles.empty())
            scanChunk(chunk);
        scannedChunks.store(k + 1);
        scannedChunks.notify_all();
    }
    stop = true;
    scannedChunks.store(count + ahead);
    scannedChunks.notify_all();
    for (std::jthread& t : helpers)
        t.join();
    if (changed)
        return Refusal("読んでいる間にファイルが変わりました");
    if (refusal)
        return refusal;
    if (reachedEnd && !scanner.settled()) {
        if (auto r = scanner.finish())
            return r;
    }
    if (alone)
        steps.report(size);

    struct stat after {};
    if (::fstat(file.fd(), &after) != 0 || !sameFile(before, after) || watch.changed())
        return Refusal("読んでいる間にファイルが変わりました");

    const std::vector<SegmentSpan>& spans = scanner.spans();
    const LengthTable lengths = lengthsOf(spans);
    if (auto r = checkHead(lengths))
        return r;

    std::u16string text;
    if (alone) {
        text = gatherBracketless(spans, brackets, region->data() + kTextOffset);
    } else {
        // Packed, the text is the first units of the chunks; otherwise all of the chunks
        // scanned are decoded into a region and the segments put together from it.
        const bool packed = packedSegments(spans, brackets);
        const std::size_t total = totalLength(spans);
        const std::size_t needed = packed ? total : units;
        std::int64_t last = 0;
        while (last < reached && chunks[static_cast<std::size_t>(last)].at < needed)
            ++last;
        const std::int64_t from = shown(size);
        const std::int64_t lastByte =
            last > 0 ? chunks[static_cast<std::size_t>(last - 1)].byteTo : 0;
        auto done = [&](std::int64_t k) {
            const std::int64_t to =
                from + (size - from) * chunks[static_cast<std::size_t>(k)].byteTo / lastByte;
            while (progress && steps.next() <= to)
                steps.report(steps.next());
        };
        std::optional<Refusal> failed;
        auto place = [&](char16_t* out) {
            adviseHugePages(out, needed * sizeof(char16_t));
            failed = placeChunks(file.fd(), size, chunks.get(), last, out, needed, wanted, done);
        };
        if (packed) {
            text = exactText(total, place);
        } else {
            const Region whole(units);
            if (!whole.data())
                return Refusal("メモリが足りません");
            place(whole.data());
            if (!failed)
                text = exactText(total, [&](char16_t* out) {
                    rebuildSegments(spans, brackets, whole.data(), out);
                });
        }
        if (failed)
            return failed;
        steps.report(size);
        if (::fstat(file.fd(), &after) != 0 || !sameFile(before, after) || watch.changed())
            return Refusal("読んでいる間にファイルが変わりました");
    }

    store.doctext = std::move(text);
    store.doclen = lengths;
    readHead(store);
    if (tags)
        *tags = tagsOf(spans);
    return std::nullopt;
}

}  // namespace redadar
