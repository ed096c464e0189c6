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
// Among several, each decodes a chunk into a free buffer of the pipeline's, small enough
// to stay in its cache, and any of them copies a decoded chunk to its place once the
// chunks before it are decoded and their characters so counted: a thread the system
// holds back a moment then holds up only the chunk it is decoding, while the others go on
// into the buffers left; one with nothing else to do decodes that chunk a second time,
// into a buffer kept for second decodes (every other may hold a later chunk by then),
// and the first of the two to finish gives the chunk its fields. Decoding runs at most
// ahead_ chunks beyond the caller, so that what the caller leaves unread costs little.
//
// The text's memory is faulted in a huge page at a time, each by one thread, and ahead
// of the copies, up to where the chunks claimed are likely to end: threads that fault
// the same huge page at once each clear a page for it and all but one throw theirs
// away, which made the copies cost more than the decoding.
//
// Threads. The caller owns the pipeline; it decodes and places chunks whenever it waits
// for one. The helpers are lent by WorkerPool::shared() and each runs help() once; they
// return when every chunk to be decoded is claimed and the copy of each taken, or at
// once when abandoned. finish() and the destructor wait for them, so no helper outlives
// the pipeline, and a chunk, once claimed, is always decoded and marked done (a failure
// marks its error), so no one waits for a chunk that never comes. finish() copies what
// the helpers left.
//
// Lock. placing_ guards knownUnits_ and each chunk's at while the places of the chunks
// decoded in order are worked out.
//
// Memory orders.
// - Chunk::done, release after the chunk's fields (and bufferOf_) are written and
//   acquire before they are read: it hands a decoded chunk to the caller's scan and to
//   the places worked out under placing_. given_ and doubled_, relaxed: each only lets
//   one thread through, and the fields are written by that one alone, before done.
// - known_, release after the places of the chunks below it are set (under placing_) and
//   acquire before a chunk below it is copied to its place or its place is read.
// - ChunkBuffer::held, acquire when a buffer is taken and release when it is given back
//   after its chunk's copy, so the next decode into it comes after that copy's reads.
// - A block's state, release once faulted in and acquire by whoever waits for it.
// - events_ and taken_, release on a change and acquire on every read: a thread woken by
//   either, or reading either before it waits, then sees the flags and chunks changed
//   before it, so a wait is never entered on a stale stopping_ or abandoned_. Every
//   change that gives a waiting thread something to do, or lets a helper return, is
//   followed by signal().
// - nextChunk_, nextPlace_, nextFault_, stopping_ and abandoned_, relaxed: the first three
//   only hand each chunk or block out once, which their read-modify-writes do alone, and
//   the flags are read fresh through the two counters above wherever a stale value could
//   make a thread wait.
#include "chunkpipeline.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <string_view>

#include <sys/mman.h>

#include "fileread.h"
#include "sjis.h"

namespace redadar {

namespace {

// Read past a chunk's end for the byte its successor starts at: a little at first, since
// text rarely goes long without one and the next chunk reads those bytes again, then
// twice as much each time none came.
constexpr std::int64_t kLookAhead = 256;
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
        for (std::int64_t more = kLookAhead;; more *= 2) {
            while (end < got && !resynchronises(bytes_[std::size_t(end)]))
                ++end;
            if (end < got || from + got == size_)
                break;
            got = fill(from, got, std::min(size_ - from - got, more), chunk);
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

// One thread's decoding: a lone decoder writes straight into the text, one among
// several into a buffer of the pipeline's.
class ChunkDecoder {
public:
    ChunkDecoder(int fd, std::int64_t size, std::int64_t chunkBytes, char16_t* text)
        : reader_(fd, size, chunkBytes)
        , text_(text)
    {}

    // Decodes chunk k after the last one this decoder decoded.
    void decodeInPlace(std::int64_t k, Chunk& chunk)
    {
        const std::string_view run = reader_.read(k, chunk);
        if (chunk.error != ChunkError::None)
            return;
        chunk.at = used_;
        chunk.chars = sjis::decodeJoinedMarked(run, text_ + used_, chunk.angles);
        used_ += chunk.chars;
    }

    // Decodes chunk k into buffer, grown where it is too small.
    void decodeInto(std::int64_t k, Chunk& chunk, ChunkBuffer& buffer)
    {
        const std::string_view run = reader_.read(k, chunk);
        if (chunk.error != ChunkError::None)
            return;
        if (buffer.room < run.size()) {
            buffer.units = std::make_unique_for_overwrite<char16_t[]>(run.size());
            buffer.room = run.size();
        }
        chunk.chars = sjis::decodeJoinedMarked(run, buffer.units.get(), chunk.angles);
    }

private:
    ChunkReader reader_;
    char16_t* text_;
    std::size_t used_ = 0;
};

ChunkPipeline::ChunkPipeline(int fd, std::int64_t size, char16_t* text, int threads,
                             std::int64_t chunkBytes)
    : fd_(fd)
    , size_(size)
    , chunkBytes_(std::max<std::int64_t>(chunkBytes, 1))
    , text_(text)
    , count_((size + chunkBytes_ - 1) / chunkBytes_)
{
    // Left to the pipeline, a thread for every kBytesEach: below that a helper costs more
    // in waking, faulting and copying than its share of the decoding saves.
    const int wanted = threads > 0 ? threads : workersFor(std::size_t(size), kBytesEach);
    threads_ = static_cast<int>(
        std::clamp<std::int64_t>(wanted, 1, std::min<std::int64_t>(kMaxWorkers, count_)));
    alone_ = threads_ == 1;
    ahead_ = std::max<std::int64_t>(2 * threads_ + 2, kAheadBytes / chunkBytes_);
    chunks_ = std::make_unique<Chunk[]>(static_cast<std::size_t>(count_));
    own_ = std::make_unique<ChunkDecoder>(fd, size, chunkBytes_, text);
    if (!alone_) {
        bufferCount_ = kBuffersEach * threads_;
        buffers_ = std::make_unique<ChunkBuffer[]>(static_cast<std::size_t>(buffersFor(true)));
        bufferOf_ = std::make_unique<int[]>(static_cast<std::size_t>(count_));
        given_ = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(count_));
        doubled_ = std::make_unique<std::atomic<bool>[]>(static_cast<std::size_t>(count_));
        blocks_ = std::make_unique<std::atomic<std::uint8_t>[]>(blockOf(std::size_t(size)) + 1);
        helpers_.emplace(WorkerPool::shared(), threads_ - 1, [this] { help(); });
    }
}

ChunkPipeline::~ChunkPipeline()
{
    if (!finished_) {
        abandoned_.store(true, std::memory_order_relaxed);
        stop();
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
    signal();
}

// The next chunk to decode; none where none is left, or where decoding is as far ahead
// of the caller as it may be.
std::optional<std::int64_t> ChunkPipeline::claim()
{
    for (;;) {
        const std::int64_t taken = taken_.load(std::memory_order_acquire);
        if (stopping_.load(std::memory_order_relaxed))
            return std::nullopt;
        std::int64_t k = nextChunk_.load(std::memory_order_relaxed);
        if (k >= count_ || k >= taken + ahead_)
            return std::nullopt;
        if (nextChunk_.compare_exchange_weak(k, k + 1, std::memory_order_relaxed))
            return k;
    }
}

// The buffers a first decode may take, or a second one, which may take the kept ones too.
int ChunkPipeline::buffersFor(bool rescuing) const
{
    return bufferCount_ + (rescuing ? kRescueBuffers * threads_ : 0);
}

// A buffer no chunk holds, now the caller's; -1 where all are held.
int ChunkPipeline::acquireBuffer(bool rescuing)
{
    const int last = buffersFor(rescuing);
    for (int b = 0; b < last; ++b) {
        bool expected = false;
        if (!buffers_[b].held.load(std::memory_order_relaxed)
            && buffers_[b].held.compare_exchange_strong(expected, true,
                                                        std::memory_order_acquire))
            return b;
    }
    return -1;
}

void ChunkPipeline::releaseBuffer(int b)
{
    buffers_[b].held.store(false, std::memory_order_release);
}

void ChunkPipeline::decode(ChunkDecoder& decoder, std::int64_t k, int buffer)
{
    Chunk& chunk = chunks_[static_cast<std::size_t>(k)];
    if (alone_) {
        try {
            decoder.decodeInPlace(k, chunk);
        } catch (const std::bad_alloc&) {
            chunk.error = ChunkError::NoMemory;
        }
        // What follows a chunk that could not be read is not wanted.
        if (chunk.error != ChunkError::None)
            stopping_.store(true, std::memory_order_relaxed);
        chunk.done.store(true, std::memory_order_release);
        return;
    }
    // Decoded aside: a chunk may be decoded twice at once (see rescue()), and the first
    // decoder to finish gives it its fields.
    Chunk mine;
    try {
        decoder.decodeInto(k, mine, buffers_[buffer]);
    } catch (const std::bad_alloc&) {
        mine.error = ChunkError::NoMemory;
    }
    if (given_[static_cast<std::size_t>(k)].exchange(true, std::memory_order_relaxed)) {
        releaseBuffer(buffer);
        return;
    }
    chunk.byteFrom = mine.byteFrom;
    chunk.byteTo = mine.byteTo;
    chunk.chars = mine.chars;
    chunk.angles = std::move(mine.angles);
    chunk.error = mine.error;
    chunk.errorNumber = mine.errorNumber;
    if (chunk.error != ChunkError::None)
        stopping_.store(true, std::memory_order_relaxed);
    if (chunk.error != ChunkError::None || chunk.chars == 0) {
        releaseBuffer(buffer);
        buffer = -1;
    }
    bufferOf_[static_cast<std::size_t>(k)] = buffer;
    chunk.done.store(true, std::memory_order_release);
    {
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

// The text in blocks of a huge page: the first from the one the text begins in.
std::size_t ChunkPipeline::blockOf(std::size_t unit) const
{
    const auto base = reinterpret_cast<std::uintptr_t>(text_);
    return (base % kBlockBytes + unit * sizeof(char16_t)) / kBlockBytes;
}

// Faults block b of the text in unless a thread has begun to; true where this one did.
bool ChunkPipeline::fault(std::size_t b)
{
    std::atomic<std::uint8_t>& state = blocks_[b];
    std::uint8_t seen = kUntouched;
    if (state.load(std::memory_order_relaxed) != kUntouched
        || !state.compare_exchange_strong(seen, kFaulting, std::memory_order_acquire))
        return false;
    const auto base = reinterpret_cast<std::uintptr_t>(text_);
    const std::uintptr_t origin = base - base % kBlockBytes;
    const std::uintptr_t end = base + static_cast<std::uintptr_t>(size_) * sizeof(char16_t);
    const std::uintptr_t at = std::max(base, origin + b * kBlockBytes);
    const std::uintptr_t stop = std::min(end, origin + (b + 1) * kBlockBytes);
    const std::uintptr_t page = at - at % 4096;
    // Where the system cannot, the copies fault the pages in as they go.
    ::madvise(reinterpret_cast<void*>(page), stop - page, MADV_POPULATE_WRITE);
    state.store(kWritable, std::memory_order_release);
    state.notify_all();
    return true;
}

// Makes the text's units [from, to) writable without a page fault of the copy's own:
// threads that fault the same huge page at once each clear a page for it, all but one
// in vain, so each block is faulted in by one thread and the others wait for it.
void ChunkPipeline::makeWritable(std::size_t from, std::size_t to)
{
    for (std::size_t b = blockOf(from), last = blockOf(to - 1); b <= last; ++b) {
        if (fault(b))
            continue;
        std::atomic<std::uint8_t>& state = blocks_[b];
        for (std::uint8_t seen; (seen = state.load(std::memory_order_acquire)) != kWritable;)
            state.wait(seen, std::memory_order_acquire);
    }
}

// Faults in the next block of the text ahead of the copies, up to where the chunks
// claimed are likely to end by the units per byte of those placed so far; false where
// none is due.
bool ChunkPipeline::faultAhead()
{
    const std::int64_t known = known_.load(std::memory_order_acquire);
    if (known == 0)
        return false;
    const Chunk& last = chunks_[static_cast<std::size_t>(known - 1)];
    if (last.byteTo <= 0)
        return false;
    // No further than the chunks claimed so far reach: what follows may never be read.
    const double unitsPerByte = double(last.at + last.chars) / double(last.byteTo);
    const std::int64_t claimed =
        std::min(size_, nextChunk_.load(std::memory_order_relaxed) * chunkBytes_);
    const auto likely = std::min<std::size_t>(
        static_cast<std::size_t>(unitsPerByte * double(claimed)) + kBlockBytes / 4,
        static_cast<std::size_t>(size_));
    const std::size_t due = blockOf(likely);
    std::size_t b = nextFault_.load(std::memory_order_relaxed);
    do {
        if (b > due)
            return false;
    } while (!nextFault_.compare_exchange_weak(b, b + 1, std::memory_order_relaxed));
    fault(b);
    return true;
}

// Copies the next chunk whose place is known to it, if there is one not yet taken.
bool ChunkPipeline::placeNext()
{
    std::int64_t k = nextPlace_.load(std::memory_order_relaxed);
    do {
        if (k >= known_.load(std::memory_order_acquire))
            return false;
    } while (!nextPlace_.compare_exchange_weak(k, k + 1, std::memory_order_relaxed));
    const Chunk& chunk = chunks_[static_cast<std::size_t>(k)];
    const int b = bufferOf_[static_cast<std::size_t>(k)];
    if (b >= 0) {
        makeWritable(chunk.at, chunk.at + chunk.chars);
        std::memcpy(text_ + chunk.at, buffers_[b].units.get(), chunk.chars * sizeof(char16_t));
        releaseBuffer(b);
    }
    signal();
    return true;
}

// One step of work: placing a chunk whose place is known, else decoding another where
// a buffer is free and a chunk may be claimed.
bool ChunkPipeline::work(ChunkDecoder& decoder)
{
    if (alone_) {
        if (const auto k = claim()) {
            decode(decoder, *k, -1);
            return true;
        }
        return false;
    }
    if (faultAhead() || placeNext())
        return true;
    const int b = acquireBuffer(false);
    if (b < 0)
        return false;
    const auto k = claim();
    if (!k) {
        releaseBuffer(b);
        return false;
    }
    if (const DecodeHook hook = decodeHook_.load(std::memory_order_relaxed))
        hook(*k, false);
    decode(decoder, *k, b);
    return true;
}

// Decodes a second time the first chunk claimed and not yet decoded, unless a second
// decoder has it already: the system may hold its decoder back for a whole time slice
// while every other chunk waits for it to be placed. False where there is none.
bool ChunkPipeline::rescue(ChunkDecoder& decoder)
{
    if (alone_)
        return false;
    const std::int64_t claimed = nextChunk_.load(std::memory_order_relaxed);
    for (std::int64_t k = known_.load(std::memory_order_acquire); k < claimed; ++k) {
        const auto i = static_cast<std::size_t>(k);
        if (chunks_[i].done.load(std::memory_order_acquire)
            || doubled_[i].exchange(true, std::memory_order_relaxed))
            continue;
        const int b = acquireBuffer(true);
        if (b < 0)
            return false;
        if (const DecodeHook hook = decodeHook_.load(std::memory_order_relaxed))
            hook(k, true);
        decode(decoder, k, b);
        return true;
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
        if (!work(decoder) && !rescue(decoder))
            events_.wait(seen, std::memory_order_acquire);
    }
}

// Whether nothing is left for a helper: every chunk that will be decoded is claimed and
// the placing of each taken.
bool ChunkPipeline::drained() const
{
    const std::int64_t claimed = nextChunk_.load(std::memory_order_relaxed);
    const bool closed = stopping_.load(std::memory_order_relaxed) || claimed >= count_;
    return closed && nextPlace_.load(std::memory_order_relaxed) >= claimed;
}

void ChunkPipeline::help()
{
    ChunkDecoder decoder(fd_, size_, chunkBytes_, text_);
    for (;;) {
        const std::uint32_t seen = events_.load(std::memory_order_acquire);
        if (abandoned_.load(std::memory_order_relaxed))
            return;
        if (work(decoder))
            continue;
        if (drained())
            return;
        if (rescue(decoder))
            continue;
        events_.wait(seen, std::memory_order_acquire);
    }
}

Chunk& ChunkPipeline::next(std::int64_t k)
{
    const std::int64_t before = taken_.exchange(k, std::memory_order_acq_rel);
    // Wakes a helper that may have been refused a chunk for running too far ahead.
    if (nextChunk_.load(std::memory_order_relaxed) >= before + ahead_)
        signal();
    Chunk& chunk = chunks_[static_cast<std::size_t>(k)];
    workUntil(*own_, [&] { return chunk.done.load(std::memory_order_acquire); });
    return chunk;
}

void ChunkPipeline::finish()
{
    stop();
    // The helpers place what is decoded before they return; the rest is placed here
    // (all of it where no helper came).
    helpers_.reset();
    if (!alone_)
        while (placeNext()) {
        }
    finished_ = true;
}

}  // namespace redadar
