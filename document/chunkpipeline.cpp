// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Decoding a book in parallel, chunk by chunk.
//
// The file is cut into chunks of kChunkBytes (smaller ones where a test asks). Shift-JIS
// resynchronises at any byte below 0x40, which can never be the second byte of a
// character, so a chunk that starts at such a byte decodes alone exactly as it would
// within the whole file: chunk k runs from the first such byte at or after k * kChunkBytes
// to the first at or after the next chunk's start (a chunk without one is empty and its
// neighbour takes its bytes).
//
// A lone decoder takes the chunks in file order and decodes each straight after the last.
// Among several, each decodes a chunk into a buffer of its own, small enough to stay in
// its cache, and copies it to its place once the chunks before it are decoded and their
// characters so counted; meanwhile it may decode one more. Decoding runs at most ahead_
// chunks beyond the caller, so that what the caller leaves unread costs little, yet a
// thread the system holds back a moment does not stall the others.
//
// Threads. The caller owns the pipeline; it decodes and places chunks whenever it waits
// for one. The helpers are lent by WorkerPool::shared() and each runs help() once; they
// return when no chunk is left to claim and they hold none, or at once when abandoned.
// finish() and the destructor wait for them, so no helper outlives the pipeline, and a
// chunk, once claimed, is always decoded and marked done (a failure marks its error),
// so no one waits for a chunk that never comes.
//
// Lock. placing_ guards knownUnits_ and each chunk's at while the places of the chunks
// decoded in order are worked out.
//
// Memory orders.
// - Chunk::done, release after the chunk's fields are written and acquire before they
//   are read: it hands a decoded chunk to the caller's scan and to whoever places it.
// - known_, release after the places of the chunks below it are set (under placing_) and
//   acquire before a decoder copies a held chunk to its place.
// - events_ and taken_, release on a change and acquire on every read: a thread woken by
//   either, or reading either before it waits, then sees the flags and chunks changed
//   before it, so a wait is never entered on a stale stopping_ or abandoned_.
// - nextChunk_, stopping_ and abandoned_, relaxed: the first only hands each chunk out
//   once, which its read-modify-write does alone, and the flags are read fresh through
//   the two counters above wherever a stale value could make a thread wait.
#include "chunkpipeline.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>
#include <thread>

#include "fileread.h"
#include "sjis.h"

namespace redadar {

namespace {

constexpr std::int64_t kLookAhead = std::int64_t(1) << 14;
constexpr std::int64_t kAheadBytes = std::int64_t(16) << 20;

bool resynchronises(unsigned char b)
{
    return b < 0x40;
}

// Reads a chunk's bytes, from its first resynchronising byte to the next chunk's.
class ChunkReader {
public:
    ChunkReader(int fd, std::int64_t size, std::int64_t chunkBytes)
        : fd_(fd)
        , size_(size)
        , chunkBytes_(chunkBytes)
    {}

    // The bytes of chunk k, its range set; empty for a chunk without any, or after
    // marking an error.
    std::string_view read(std::int64_t k, Chunk& chunk)
    {
        const std::int64_t from = k * chunkBytes_;
        const std::int64_t nominal = std::min(size_, from + chunkBytes_) - from;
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
    std::int64_t chunkBytes_;
    std::vector<unsigned char> bytes_;
};

}  // namespace

// One thread's decoding into the text.
class ChunkDecoder {
public:
    ChunkDecoder(int fd, std::int64_t size, std::int64_t chunkBytes, char16_t* text, bool alone)
        : reader_(fd, size, chunkBytes)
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

ChunkPipeline::ChunkPipeline(int fd, std::int64_t size, char16_t* text, int threads,
                             std::int64_t chunkBytes)
    : fd_(fd)
    , size_(size)
    , chunkBytes_(std::max<std::int64_t>(chunkBytes, 1))
    , text_(text)
    , count_((size + chunkBytes_ - 1) / chunkBytes_)
{
    const int wanted =
        threads > 0 ? threads : static_cast<int>(std::thread::hardware_concurrency());
    threads_ = static_cast<int>(
        std::clamp<std::int64_t>(wanted, 1, std::min<std::int64_t>(kMaxWorkers, count_)));
    alone_ = threads_ == 1;
    ahead_ = std::max<std::int64_t>(2 * threads_ + 2, kAheadBytes / chunkBytes_);
    chunks_ = std::make_unique<Chunk[]>(static_cast<std::size_t>(count_));
    own_ = std::make_unique<ChunkDecoder>(fd, size, chunkBytes_, text, alone_);
    if (!alone_)
        helpers_.emplace(WorkerPool::shared(), threads_ - 1, [this] { help(); });
}

ChunkPipeline::~ChunkPipeline()
{
    if (!finished_) {
        abandoned_.store(true, std::memory_order_relaxed);
        stop();
        signal();
    }
    helpers_.reset();
}

void ChunkPipeline::signal()
{
    events_.fetch_add(1, std::memory_order_release);
    events_.notify_all();
}

void ChunkPipeline::stop()
{
    stopping_.store(true, std::memory_order_relaxed);
    // Wakes the helpers waiting for the caller to come nearer.
    taken_.store(count_ + ahead_, std::memory_order_release);
    taken_.notify_all();
}

// The next chunk to decode; none where none is left, or where wait is false and the
// decoding is as far ahead of the caller as it may be.
std::optional<std::int64_t> ChunkPipeline::claim(bool wait)
{
    for (;;) {
        const std::int64_t taken = taken_.load(std::memory_order_acquire);
        if (stopping_.load(std::memory_order_relaxed))
            return std::nullopt;
        std::int64_t k = nextChunk_.load(std::memory_order_relaxed);
        if (k >= count_)
            return std::nullopt;
        if (k >= taken + ahead_) {
            if (!wait)
                return std::nullopt;
            taken_.wait(taken, std::memory_order_acquire);
            continue;
        }
        if (nextChunk_.compare_exchange_weak(k, k + 1, std::memory_order_relaxed))
            return k;
    }
}

void ChunkPipeline::decode(ChunkDecoder& decoder, std::int64_t k)
{
    Chunk& chunk = chunks_[static_cast<std::size_t>(k)];
    try {
        decoder.decode(k, chunk);
    } catch (const std::bad_alloc&) {
        chunk.error = ChunkError::NoMemory;
    }
    // What follows a chunk that could not be read is not wanted.
    if (chunk.error != ChunkError::None)
        stopping_.store(true, std::memory_order_relaxed);
    chunk.done.store(true, std::memory_order_release);
    if (!alone_) {
        const std::lock_guard<std::mutex> lock(placing_);
        std::int64_t at = known_.load(std::memory_order_relaxed);
        for (; at < count_
             && chunks_[static_cast<std::size_t>(at)].done.load(std::memory_order_acquire);
             ++at) {
            Chunk& c = chunks_[static_cast<std::size_t>(at)];
            c.at = knownUnits_;
            knownUnits_ += c.chars;
        }
        known_.store(at, std::memory_order_release);
    }
    signal();
}

// One step of a decoder's work: placing the chunk it has held longest once its place is
// known, else decoding another where it has room and one may be claimed.
bool ChunkPipeline::work(ChunkDecoder& decoder)
{
    if (decoder.holding() && known_.load(std::memory_order_acquire) > decoder.oldest()) {
        decoder.placeOldest(chunks_[static_cast<std::size_t>(decoder.oldest())]);
        return true;
    }
    if (decoder.hasRoom()) {
        if (const auto k = claim(false)) {
            decode(decoder, *k);
            return true;
        }
    }
    return false;
}

// Works until done() holds, waiting only when nothing can be done.
template <class Done>
void ChunkPipeline::workUntil(ChunkDecoder& decoder, Done done)
{
    for (;;) {
        const std::uint32_t seen = events_.load(std::memory_order_acquire);
        if (done())
            return;
        if (!work(decoder))
            events_.wait(seen, std::memory_order_acquire);
    }
}

void ChunkPipeline::help()
{
    ChunkDecoder decoder(fd_, size_, chunkBytes_, text_, false);
    for (;;) {
        const std::uint32_t seen = events_.load(std::memory_order_acquire);
        if (abandoned_.load(std::memory_order_relaxed))
            return;
        if (work(decoder))
            continue;
        if (decoder.holding()) {
            events_.wait(seen, std::memory_order_acquire);
            continue;
        }
        const auto k = claim(true);
        if (!k)
            return;
        decode(decoder, *k);
    }
}

Chunk& ChunkPipeline::next(std::int64_t k)
{
    taken_.store(k, std::memory_order_release);
    taken_.notify_all();
    Chunk& chunk = chunks_[static_cast<std::size_t>(k)];
    workUntil(*own_, [&] { return chunk.done.load(std::memory_order_acquire); });
    return chunk;
}

void ChunkPipeline::finish()
{
    stop();
    // Every chunk decoded is placed: what the caller needs lies among them.
    workUntil(*own_, [&] { return !own_->holding(); });
    helpers_.reset();
    finished_ = true;
}

}  // namespace redadar
