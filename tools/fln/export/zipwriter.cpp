// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "zipwriter.h"

#include <libdeflate.h>
#include <zip.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "document/workers.h"

namespace fln::epub {

namespace {

// libdeflate's fastest level: on the benchmark book's pages it deflates three times as
// fast as zlib's default level, to 5 % more bytes.
constexpr int kDeflateLevel = 1;
// Entries are deflated once this much waits, which bounds what is held uncompressed.
constexpr std::size_t kBatchBytes = std::size_t(16) << 20;
// Handed to workersFor along with the bytes waiting; a full batch of 16 MiB holds 64 such shares.
constexpr std::size_t kBytesEach = std::size_t(256) << 10;  // worth a thread of its own

// A compressor and its output space, kept by each thread: the space is reused, so its
// pages are not cleared afresh for every entry.
struct Compressor {
    // Null when the allocation fails, which does not throw here; deflateEntry looks for that and
    // tries again.
    libdeflate_compressor* c = libdeflate_alloc_compressor(kDeflateLevel);
    std::unique_ptr<char[]> space;
    std::size_t capacity = 0;
    ~Compressor() { libdeflate_free_compressor(c); }
    // Scratch space of at least n bytes. It only grows, and what it held is lost when it does, so
    // the pointer is good until the same thread next asks for more.
    char* room(std::size_t n)
    {
        if (n > capacity) {
            // Plain new char[n] leaves the bytes uninitialised. The capacity is set after it, so
            // if the allocation throws, the old space and its capacity still agree.
            space.reset(new char[n]);
            capacity = n;
        }
        return space.get();
    }
};

// Deflates an entry in place: its raw deflate stream, the size and CRC of the original.
void deflateEntry(ZipWriter::Entry& entry)
{
    // A compressor serves one thread at a time, so one for each thread lets entries be deflated
    // side by side without a lock.
    thread_local Compressor compressor;
    // Entries from prepared() arrive ready and lie among the waiting ones. Deflating one again
    // would take its deflated bytes for the original and record the wrong size and CRC.
    if (entry.ready)
        return;
    // Both are taken before data is overwritten, since the archive records them for the
    // uncompressed bytes.
    entry.size = entry.data.size();
    entry.crc = libdeflate_crc32(0, entry.data.data(), entry.data.size());
    if (entry.stored) {
        entry.ready = true;
        return;
    }
    // A compressor that could not be made is a shortage, reported as one.
    if (!compressor.c)
        compressor.c = libdeflate_alloc_compressor(kDeflateLevel);
    if (!compressor.c)
        throw std::bad_alloc();
    // The bound is the largest the output can get, so the compressor cannot run out of room and
    // its result needs no check for 0.
    const std::size_t bound = libdeflate_deflate_compress_bound(compressor.c, entry.data.size());
    char* out = compressor.room(bound);
    const std::size_t n =
        libdeflate_deflate_compress(compressor.c, entry.data.data(), entry.data.size(), out, bound);
    entry.data.assign(out, n);
    // The string would otherwise keep its old capacity: 1 MB deflated to 300 KB would still hold 1
    // MB until the archive is finished.
    entry.data.shrink_to_fit();
    entry.ready = true;
}

// A libzip source that hands over data deflated already, so libzip copies it as it is.
zip_int64_t deflatedSource(void* user, void* data, zip_uint64_t length, zip_source_cmd_t cmd)
{
    struct State {
        const ZipWriter::Entry* entry;
        std::size_t at;
    };
    auto* state = static_cast<State*>(user);
    switch (cmd) {
    // Opening rewinds, so the stream can be read again from its start.
    case ZIP_SOURCE_OPEN: state->at = 0; return 0;
    case ZIP_SOURCE_READ: {
        // Clipped to what is left. With 10,000 bytes of data and a buffer of 8,192, three reads
        // return 8,192, 1,808 and 0, and the 0 tells libzip that the data has ended.
        const std::size_t n = std::min<std::size_t>(length, state->entry->data.size() - state->at);
        std::memcpy(data, state->entry->data.data() + state->at, n);
        state->at += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE: return 0;
    case ZIP_SOURCE_STAT: {
        auto* st = static_cast<zip_stat_t*>(data);
        zip_stat_init(st);
        // These fields tell libzip that the bytes are deflated already: comp_size is what the
        // reads deliver, while size and CRC are those of the original.
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC;
        st->size = state->entry->size;
        st->comp_size = state->entry->data.size();
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = zip_uint32_t(state->entry->crc);
        return sizeof(zip_stat_t);
    }
    case ZIP_SOURCE_ERROR: return 2 * sizeof(int);
    case ZIP_SOURCE_FREE: delete state; return 0;
    case ZIP_SOURCE_SUPPORTS:
        // The list ends with -1. Seeking is not offered, so libzip reads the stream from front to
        // back.
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default: return -1;
    }
}

// Neither kind of source copies the data, and the 0 passed for a stored entry leaves its bytes
// with the entry. The entry must therefore stay in place, unchanged, until zip_close has read it.
zip_source_t* sourceOf(zip_t* archive, const ZipWriter::Entry& entry)
{
    if (entry.stored)
        return zip_source_buffer(archive, entry.data.data(), entry.data.size(), 0);
    struct State {
        const ZipWriter::Entry* entry;
        std::size_t at;
    };
    auto* state = new State{&entry, 0};
    zip_source_t* source = zip_source_function(archive, deflatedSource, state);
    // Without a source nobody will send ZIP_SOURCE_FREE, so the state is deleted here; otherwise
    // that command deletes it.
    if (!source)
        delete state;
    return source;
}

QString libzipError(zip_error_t* error)
{
    return QString::fromLocal8Bit(zip_error_strerror(error));
}

}  // namespace

ZipWriter::ZipWriter(std::time_t stamp, int threads)
    : stamp_(stamp)
    , threads_(threads)
{}

void ZipWriter::add(const QString& name, std::string data, bool stored)
{
    // Counted before the move below empties data.
    waitingBytes_ += data.size();
    entries_.push_back({name, std::move(data), 0, 0, stored});
    // The limit is checked after adding, so the last entry may overshoot it: 15 MiB waiting and an
    // entry of 5 MiB make a batch of 20 MiB.
    if (waitingBytes_ >= kBatchBytes)
        compressWaiting();
}

void ZipWriter::add(Entry entry)
{
    // Its bytes are not counted as waiting, since a prepared entry leaves nothing to deflate.
    entries_.push_back(std::move(entry));
}

// Touches no writer, so threads may call it at the same time. Adding the results changes entries_
// without a lock and belongs to one thread at a time.
ZipWriter::Entry ZipWriter::prepared(const QString& name, std::string data)
{
    Entry entry{name, std::move(data), 0, 0, false};
    deflateEntry(entry);
    return entry;
}

void ZipWriter::compressWaiting()
{
    // Part p is entry first + p: with waitingFrom_ at 5 and 8 entries, parts 0 to 2 are entries 5
    // to 7. Each part changes its own entry alone, and entries_ must not grow meanwhile, as that
    // could move them.
    const std::size_t first = waitingFrom_;
    const int parts = int(entries_.size() - first);
    const int threads = threads_ > 0 ? threads_ : redadar::workersFor(waitingBytes_, kBytesEach);
    redadar::runParts(threads, parts, [&](int p) { deflateEntry(entries_[first + p]); });
    waitingFrom_ = entries_.size();
    waitingBytes_ = 0;
}

QByteArray ZipWriter::finish()
{
    // Deflates the last batch, which may never have reached the limit.
    compressWaiting();
    zip_error_t error;
    zip_error_init(&error);
    zip_source_t* buffer = zip_source_buffer_create(nullptr, 0, 0, &error);
    if (!buffer) {
        error_ = libzipError(&error);
        zip_error_fini(&error);
        return {};
    }
    // The archive takes over one reference to the buffer and drops it on closing. This second one
    // keeps the finished bytes readable afterwards, and held releases it on every return.
    zip_source_keep(buffer);
    const std::unique_ptr<zip_source_t, void (*)(zip_source_t*)> held(buffer, zip_source_free);
    zip_t* archive = zip_open_from_source(buffer, ZIP_TRUNCATE, &error);
    if (!archive) {
        error_ = libzipError(&error);
        zip_error_fini(&error);
        return {};
    }
    // The message is read before zip_discard, which frees the archive it comes from.
    const auto fail = [&](const QString& what) {
        error_ = what + QStringLiteral(": ") + QString::fromLocal8Bit(zip_strerror(archive));
        zip_discard(archive);
        return QByteArray();
    };
    for (const Entry& entry : entries_) {
        zip_source_t* source = sourceOf(archive, entry);
        if (!source)
            return fail(entry.name);
        const zip_int64_t index =
            zip_file_add(archive, entry.name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        // libzip owns the source only once the entry is added, so after a failure it is freed
        // here, which also deletes a deflated entry's state.
        if (index < 0) {
            zip_source_free(source);
            return fail(entry.name);
        }
        // A stored entry needs its method set, or libzip would deflate it by default. The Unix
        // mode goes in the upper 16 bits of the attributes: 0100644 becomes 0x81A40000.
        const auto at = zip_uint64_t(index);
        // Unpacked files are readable by all and writable by their owner only.
        if ((entry.stored && zip_set_file_compression(archive, at, ZIP_CM_STORE, 0) != 0)
            || zip_file_set_mtime(archive, at, stamp_, 0) != 0
            || zip_file_set_external_attributes(archive, at, 0, ZIP_OPSYS_UNIX,
                                                zip_uint32_t(0100644) << 16)
                != 0)
            return fail(entry.name);
    }
    // The sources are read and the container is written only here. When closing fails the archive
    // is still open, so fail may discard it.
    if (zip_close(archive) != 0)
        return fail(QStringLiteral("writing the archive"));

    zip_stat_t st;
    if (zip_source_stat(buffer, &st) != 0 || zip_source_open(buffer) != 0) {
        error_ = QStringLiteral("reading the archive back");
        return {};
    }
    QByteArray bytes(qsizetype(st.size), Qt::Uninitialized);
    const zip_int64_t read = zip_source_read(buffer, bytes.data(), st.size);
    zip_source_close(buffer);
    // Covers a read that failed with -1 as well as one that came up short.
    if (read != zip_int64_t(st.size)) {
        error_ = QStringLiteral("reading the archive back");
        return {};
    }
    return bytes;
}

}  // namespace fln::epub
