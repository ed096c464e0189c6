// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <vector>

#include "textregion.h"
#include "workers.h"

namespace redadar {

enum class ChunkError { None, Changed, Failed, NoMemory };

// One chunk of a book file, decoded.
struct Chunk {
    std::int64_t byteFrom = 0;  // the bytes decoded: [byteFrom, byteTo)
    std::int64_t byteTo = 0;
    std::size_t at = 0;                 // first unit of its characters in the text without brackets
    std::size_t chars = 0;              // its characters, brackets left out
    std::vector<std::uint32_t> angles;  // as sjis::decodeJoinedMarked lists them
    ChunkError error = ChunkError::None;
    int errorNumber = 0;  // for Failed, the errno of the read
    std::atomic<bool> done{false};
};

class ChunkDecoder;

// Where a decoder among several puts a chunk until its place in the text is known.
struct ChunkBuffer {
    std::unique_ptr<char16_t[]> units;
    std::size_t room = 0;
    std::atomic<bool> held{false};  // by a chunk decoded or being decoded into it
};

// Reads a book file in chunks and decodes them, joined and without their angle brackets,
// into one text, on the calling thread and helpers from the worker pool, while the
// caller takes the chunks one by one in file order. The text then holds every chunk
// decoded, each at its place, once finish() has returned.
class ChunkPipeline {
public:
    static constexpr std::int64_t kChunkBytes = std::int64_t(1) << 17;
    static constexpr std::size_t kBytesEach = std::size_t(2) << 20;

    // fd is read with pread, size bytes of it; text has room for size units. threads is
    // how many may decode, the caller's among them (0: one for every kBytesEach of the
    // file, up to the machine's cores), at most kMaxWorkers and one per chunk.
    // Tests and fuzzers ask for small chunks, so that a small book crosses many of their
    // boundaries.
    ChunkPipeline(int fd, std::int64_t size, char16_t* text, int threads,
                  std::int64_t chunkBytes = kChunkBytes);
    // Stops, wakes and waits for the helpers, on every path.
    ~ChunkPipeline();
    ChunkPipeline(const ChunkPipeline&) = delete;
    ChunkPipeline& operator=(const ChunkPipeline&) = delete;

    std::int64_t count() const { return count_; }

    // For tests: called on a decoder's thread as it begins chunk k among several decoders,
    // second for a second decode of it. Holding a first decode here is how a test holds a
    // decoder back, as the system may.
    using DecodeHook = void (*)(std::int64_t k, bool second);
    static void setDecodeHook(DecodeHook hook) { decodeHook_.store(hook); }

    // Chunk k, decoded, after the caller is done with every chunk before it: the calling
    // thread decodes and places chunks while it waits. Its angles are the caller's to
    // take; the rest is read only.
    Chunk& next(std::int64_t k);

    // No further chunk is wanted: the chunks decoded are placed and the helpers have
    // returned.
    void finish();

private:
    std::optional<std::int64_t> claim();
    int buffersFor(bool rescuing) const;
    int acquireBuffer(bool rescuing);
    void releaseBuffer(int b);
    void decode(ChunkDecoder& decoder, std::int64_t k, int buffer);
    std::size_t blockOf(std::size_t unit) const;
    bool fault(std::size_t b);
    void makeWritable(std::size_t from, std::size_t to);
    bool faultAhead();
    bool placeNext();
    bool rescue(ChunkDecoder& decoder);
    bool work(ChunkDecoder& decoder);
    template <class Done>
    void workUntil(ChunkDecoder& decoder, Done done);
    bool drained() const;
    void help();
    void signal();
    void stop();

    int fd_;
    std::int64_t size_;
    std::int64_t chunkBytes_;
    char16_t* text_;
    std::int64_t count_;
    int threads_;
    bool alone_;          // the caller decodes alone, in order, straight into the text
    std::int64_t ahead_;  // how many chunks decoding may run ahead of the caller
    std::unique_ptr<Chunk[]> chunks_;
    // Among several decoders: buffers enough that a decoder held back a moment leaves
    // the others room to go on (four each: more gained nothing measurable here and
    // raised the open's peak memory), one more each that only a second decode takes,
    // and the buffer holding each chunk (-1: none).
    static constexpr int kBuffersEach = 4;
    static constexpr int kRescueBuffers = 1;
    int bufferCount_ = 0;  // those a first decode takes; the rescue buffers follow them
    std::unique_ptr<ChunkBuffer[]> buffers_;
    std::unique_ptr<int[]> bufferOf_;
    // Of each chunk: whether a decoder has given it its fields, and whether a second one
    // was set on it.
    std::unique_ptr<std::atomic<bool>[]> given_;
    std::unique_ptr<std::atomic<bool>[]> doubled_;
    // The text in blocks of a huge page, each untouched, being faulted in, or writable.
    static constexpr std::uintptr_t kBlockBytes = kHugePageBytes;
    static constexpr std::uint8_t kUntouched = 0, kFaulting = 1, kWritable = 2;
    std::unique_ptr<std::atomic<std::uint8_t>[]> blocks_;
    std::atomic<std::size_t> nextFault_{0};  // the next block to fault in ahead of the copies

    std::atomic<std::int64_t> nextChunk_{0};  // the next chunk to claim
    std::atomic<std::int64_t> taken_{0};      // chunks the caller is done with
    std::atomic<bool> stopping_{false};       // no chunk is to be claimed any more
    std::atomic<bool> abandoned_{false};      // nor a held one placed
    std::atomic<std::uint32_t> events_{0};    // chunks decoded or placed, to wait on
    std::atomic<std::int64_t> known_{0};      // chunks [0, known_) have their places
    std::atomic<std::int64_t> nextPlace_{0};  // the next chunk to copy to its place

    std::mutex placing_;          // guards knownUnits_ and the places (Chunk::at) it gives
    std::size_t knownUnits_ = 0;  // units before chunk known_

    static inline std::atomic<DecodeHook> decodeHook_{nullptr};

    std::unique_ptr<ChunkDecoder> own_;
    std::optional<WorkerPool::Helpers> helpers_;
    bool finished_ = false;
};

}  // namespace redadar
