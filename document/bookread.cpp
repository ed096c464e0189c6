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
// A lone reader decodes its chunks in file order straight into a region. Several readers
// decode each chunk into a buffer of their own and copy it to its place in the region as
// soon as the chunks before it are decoded and their characters so counted. Either way
// the region then holds the joined text without its brackets, and in a usual book, whose
// segments lie in it one after another, its pages become doctext's without a copy.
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
#include <mutex>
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
constexpr std::int64_t kChunkBytes = std::int64_t(1) << 17;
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

// Anonymous memory for the decoded text.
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

// Reads a chunk's bytes, from its first resynchronising byte to the next chunk's.
class ChunkReader {
public:
    ChunkReader(int fd, std::int64_t size)
        : fd_(fd)
        , size_(size)
    {}

    // The bytes of chunk k, its range set; empty for a chunk without any, or after
    // marking an error.
    std::string_view read(std::int64_t k, Chunk& chunk)
    {
        const std::int64_t from = k * kChunkBytes;
        const std::int64_t nominal = std::min(size_, from + kChunkBytes) - from;
        std::int64_t got = fill(from, 0, std::min(size_ - from, nominal + kLookAhead), chunk);
        if (got < 0)
            return {};
        std::int64_t start = 0;
        if (k > 0) {
            while (start < nominal && !resynchronises(bytes_[std::size_t(start)]))
                ++start;
            if (start == nominal) {
                chunk.byteFrom = chunk.byteTo = from + nominal;
                return {};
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
                return {};
        }
        chunk.byteFrom = from + start;
        chunk.byteTo = from + end;
        return {reinterpret_cast<const char*>(bytes_.data()) + start,
                static_cast<std::size_t>(end - start)};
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
    std::vector<unsigned char> bytes_;
};

// One thread's decoding into text, the joined text without its brackets. Alone, it takes
// the chunks in file order and decodes each straight after the last. Among several, it
// decodes a chunk into a buffer of its own, small enough to stay in its cache, and copies
// it to its place once the chunks before it are decoded and that place is known; meanwhile
// it may decode one more.
class ChunkDecoder {
public:
    ChunkDecoder(int fd, std::int64_t size, char16_t* text, bool alone)
        : reader_(fd, size)
        , text_(text)
        , alone_(alone)
    {}

    bool holding() const { return held_ != 0; }
    bool hasRoom() const { return held_ < kHeld; }
    // The chunk held longest: the first to be placed.
    std::int64_t oldest() const { return slots_[first_].chunk; }

    void decode(std::int64_t k, Chunk& chunk)
    {
        const std::string_view run = reader_.read(k, chunk);
        if (chunk.error != ChunkError::None)
            return;
        if (alone_) {
            chunk.at = used_;
            chunk.chars = sjis::decodeJoinedMarked(run, text_ + used_, chunk.angles);
            used_ += chunk.chars;
            return;
        }
        Slot& slot = slots_[(first_ + held_) % kHeld];
        if (slot.room < run.size()) {
            slot.units = std::make_unique_for_overwrite<char16_t[]>(run.size());
            slot.room = run.size();
        }
        chunk.chars = sjis::decodeJoinedMarked(run, slot.units.get(), chunk.angles);
        slot.chunk = k;
        ++held_;
    }

    // Copies the oldest chunk held to its place, which must be known.
    void placeOldest(const Chunk& chunk)
    {
        if (chunk.chars != 0)
            std::memcpy(text_ + chunk.at, slots_[first_].units.get(),
                        chunk.chars * sizeof(char16_t));
        first_ = (first_ + 1) % kHeld;
        --held_;
    }

private:
    static constexpr std::size_t kHeld = 2;
    struct Slot {
        std::int64_t chunk = -1;
        std::unique_ptr<char16_t[]> units;
        std::size_t room = 0;
    };

    ChunkReader reader_;
    char16_t* text_;
    bool alone_;
    std::size_t used_ = 0;
    Slot slots_[kHeld];
    std::size_t first_ = 0;
    std::size_t held_ = 0;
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
    int wanted = threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    wanted = static_cast<int>(
        std::clamp<std::int64_t>(wanted, 1, std::min<std::int64_t>(kMaxThreads, count)));
    const bool alone = wanted == 1;
    const Region region(static_cast<std::size_t>(size) + kTextOffset);
    if (!region.data())
        return Refusal("メモリが足りません");
    char16_t* const joined = region.data() + kTextOffset;
    // Decoding runs at most kAheadBytes ahead of the scan, so that what the scan stops
    // early (the end of the list) costs little, yet a thread the system holds back a
    // moment does not stall the others.
    const std::int64_t ahead = std::max<std::int64_t>(2 * wanted + 2, kAheadBytes / kChunkBytes);

    std::atomic<std::int64_t> nextChunk{0};
    std::atomic<std::int64_t> scannedChunks{0};
    std::atomic<bool> stop{false};
    // Counts every chunk decoded or placed, for threads waiting on either.
    std::atomic<std::uint32_t> events{0};
    auto signal = [&] {
        events.fetch_add(1, std::memory_order_release);
        events.notify_all();
    };
    // Chunks [0, known) have their places in the joined text; the units before chunk known.
    std::atomic<std::int64_t> known{0};
    std::mutex placing;
    std::size_t knownUnits = 0;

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
    auto decode = [&](ChunkDecoder& decoder, std::int64_t k) {
        Chunk& chunk = chunks[static_cast<std::size_t>(k)];
        decoder.decode(k, chunk);
        // What follows a chunk that could not be read is not wanted.
        if (chunk.error != ChunkError::None)
            stop = true;
        chunk.done.store(true, std::memory_order_release);
        if (!alone) {
            const std::lock_guard<std::mutex> lock(placing);
            std::int64_t k = known.load(std::memory_order_relaxed);
            for (; k < count
                 && chunks[static_cast<std::size_t>(k)].done.load(std::memory_order_acquire);
                 ++k) {
                Chunk& c = chunks[static_cast<std::size_t>(k)];
                c.at = knownUnits;
                knownUnits += c.chars;
            }
            known.store(k, std::memory_order_release);
        }
        signal();
    };
    // One step of a decoder's work: placing the chunk it has held longest once its place
    // is known, else decoding another where it has room and one may be claimed.
    auto work = [&](ChunkDecoder& decoder) {
        if (decoder.holding() && known.load(std::memory_order_acquire) > decoder.oldest()) {
            decoder.placeOldest(chunks[static_cast<std::size_t>(decoder.oldest())]);
            return true;
        }
        if (decoder.hasRoom()) {
            if (const std::int64_t k = claim(false); k >= 0) {
                decode(decoder, k);
                return true;
            }
        }
        return false;
    };
    // Works until done() holds, waiting only when nothing can be done.
    auto workUntil = [&](ChunkDecoder& decoder, auto done) {
        for (;;) {
            const std::uint32_t seen = events.load(std::memory_order_acquire);
            if (done())
                return;
            if (!work(decoder))
                events.wait(seen, std::memory_order_acquire);
        }
    };

    std::vector<std::jthread> helpers;
    for (int t = 1; t < wanted; ++t)
        helpers.emplace_back([&] {
            ChunkDecoder decoder(file.fd(), size, joined, false);
            for (;;) {
                const std::uint32_t seen = events.load(std::memory_order_acquire);
                if (work(decoder))
                    continue;
                if (decoder.holding()) {
                    events.wait(seen, std::memory_order_acquire);
                    continue;
                }
                const std::int64_t k = claim(true);
                if (k < 0)
                    break;
                decode(decoder, k);
            }
        });

    SegmentScanner scanner;
    ProgressSteps steps(progress, size);
    ChunkDecoder own(file.fd(), size, joined, alone);
    std::vector<std::uint64_t> brackets;  // the joined text's brackets in the list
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
                const std::int64_t want = steps.next() - chunk.byteFrom;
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
            steps.report(chunk.byteFrom + (i == n ? bytes : i * bytes / n));
        }
        std::vector<std::uint32_t>().swap(chunk.angles);
    };
    for (std::int64_t k = 0; k < count && !refusal; ++k) {
        if (scanner.settled()) {
            reachedEnd = false;
            break;
        }
        Chunk& chunk = chunks[static_cast<std::size_t>(k)];
        workUntil(own, [&] { return chunk.done.load(std::memory_order_acquire); });
        if (chunk.error == ChunkError::Changed) {
            changed = true;
            break;
        }
        if (chunk.error == ChunkError::Failed) {
            refusal = withDetail("ファイルを読めません", chunk.errorNumber);
            break;
        }
        // A chunk of only brackets and line ends has no characters but brackets to scan.
        if (chunk.chars != 0 || !chunk.angles.empty())
            scanChunk(chunk);
        scannedChunks.store(k + 1);
        scannedChunks.notify_all();
    }
    stop = true;
    scannedChunks.store(count + ahead);
    scannedChunks.notify_all();
    // Every chunk decoded is placed: what the scan needs lies among them.
    workUntil(own, [&] { return !own.holding(); });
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
    steps.report(size);

    struct stat after {};
    if (::fstat(file.fd(), &after) != 0 || !sameFile(before, after) || watch.changed())
        return Refusal("読んでいる間にファイルが変わりました");

    const std::vector<SegmentSpan>& spans = scanner.spans();
    const LengthTable lengths = lengthsOf(spans);
    if (auto r = checkHead(lengths))
        return r;

    store.doctext = gatherBracketless(spans, brackets, joined);
    // Every character came from the decoder.
    store.doctext.knowCountsByRange();
    store.doclen = lengths;
    readHead(store);
    if (tags)
        *tags = tagsOf(spans);
    return std::nullopt;
}

}  // namespace redadar
