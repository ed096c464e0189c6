// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The file reader: the same book whatever the thread count, early refusals, exact
// capacity, progress from the start, and files that change while they are read.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <new>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document/bookread.h"
#include "document/chunkpipeline.h"
#include "document/fileformat.h"
#include "document/sjis.h"
#include "document/workers.h"
#include "progresscheck.h"
#include "tests/support/referencereader.h"

using namespace redadar;

namespace {

class TempDir {
public:
    TempDir()
    {
        char name[] = "/tmp/redadar-bookread-XXXXXX";
        path_ = mkdtemp(name) ? name : "";
    }
    ~TempDir()
    {
        std::error_code ignored;
        if (!path_.empty())
            std::filesystem::remove_all(path_, ignored);
    }
    std::string file(const char* name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// Capacity a text keeps past its end: none for a small one, less than a huge page for a
// large one, whose string is sized so that the decoded text's huge pages move into it whole.
constexpr std::size_t kSpareUnits = (std::size_t(2) << 20) / sizeof(char16_t);

void writeFile(const std::string& path, const std::string& bytes)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    ASSERT_EQ(std::fwrite(bytes.data(), 1, bytes.size(), f), bytes.size());
    ASSERT_EQ(std::fclose(f), 0);
}

const char kHeadLines[] =
    "<Redadar Document 1.0>\r\n<head>\r\n<title=\"題\">\r\n<wrote\"作者\">\r\n<HMpages=\"1\">\r\n"
    "<HMindex=\"0\">\r\n<DATE=\"2026/12/20\">\r\n</head>\r\n<index>\r\n";

// Text-run bytes without "<" or ">": two-byte characters (some runs with no byte below 0x40
// at all), ASCII, half-width katakana, invalid bytes, a lead byte before a line end, and
// line ends of every kind inside the run.
std::string runBytes(std::mt19937& random, std::size_t length)
{
    static const char* const pieces[] = {"\x82\xA0", "\x8A\xBF", "\x93\xFA\x96\x7B",
                                         "abc 123",  "\xB1\xB2", "\x80",
                                         "\xFD",     "\x82\r\n", "\r",
                                         "\n",       "\x81\x40", "\xEA\xA4"};
    std::string run;
    if (random() % 4 == 0) {
        // A long stretch where no chunk may start.
        while (run.size() + 2 <= length)
            run += "\x88\x9F";
        return run;
    }
    while (run.size() < length)
        run += pieces[random() % (sizeof pieces / sizeof *pieces)];
    return run;
}

// A book of about the given size, its runs of random length up to 30000 bytes.
std::string generatedBook(std::size_t bytes, unsigned seed)
{
    std::mt19937 random(seed);
    std::string book = kHeadLines;
    while (book.size() < bytes) {
        book += "<font color=\"#000000\" size=\"12\">\r\n";
        book += runBytes(random, 1 + random() % 30000);
        book += "\r\n</font>\r\n";
    }
    book += "</index>\r\n";
    return book;
}

// A generated book written to book.fln in a folder of its own.
struct WrittenBook {
    WrittenBook(std::size_t approximately, unsigned seed)
        : bytes(generatedBook(approximately, seed))
    {
        writeFile(path, bytes);
    }
    TempDir dir;
    const std::string path = dir.file("book.fln");
    const std::string bytes;
    const std::int64_t size = static_cast<std::int64_t>(bytes.size());
};

// The same book through the in-memory scan, the reference for the file reader.
struct Reference {
    std::optional<Refusal> refusal;
    docstore store;
    std::vector<bool> tags;
};

Reference readByReference(const std::string& bytes)
{
    Reference r;
    std::u16string joined;
    reference::decodeJoined(bytes, joined);
    r.refusal = reference::scanBook(std::move(joined), r.store, {}, &r.tags);
    return r;
}

void expectSameBook(const docstore& a, const docstore& b)
{
    EXPECT_EQ(a.doctext, b.doctext);
    EXPECT_EQ(a.doclen, b.doclen);
    EXPECT_EQ(a.hversion, b.hversion);
    EXPECT_EQ(a.htitle, b.htitle);
    EXPECT_EQ(a.hwrote, b.hwrote);
    EXPECT_EQ(a.hpages, b.hpages);
    EXPECT_EQ(a.hitems, b.hitems);
    EXPECT_EQ(a.hdate, b.hdate);
}

long peakKilobytes()
{
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

TEST(BookRead, EveryThreadCountReadsTheBookTheInMemoryScanReads)
{
    TempDir dir;
    struct Case {
        const char* name;
        std::string bytes;
    };
    std::string tail = generatedBook(300'000, 7);
    tail.resize(tail.size() - 10);  // no closing marker
    const Case cases[] = {
        {"several chunks", generatedBook(3'000'000, 1)},
        {"another", generatedBook(1'500'000, 2)},
        // ">" inside text runs makes tags that repeat earlier text, across chunks too.
        {"stray closers",
         [] {
             std::string b = generatedBook(1'000'000, 3);
             for (std::size_t at = 5000; at < b.size(); at += 70'001)
                 if (b[at] != '<' && b[at] != '>')
                     b[at] = '>';
             return b;
         }()},
        // After the list's end a stretch longer than a chunk where no chunk can start.
        {"stretch after the end",
         tail + "<>x" +
             [] {
                 std::string s;
                 while (s.size() < 900'000)
                     s += "\x88\x9F";
                 return s;
             }()},
        // Within the list, and longer than decoding may run ahead of the scan: a segment
        // too long, refused alike.
        {"stretch in the list",
         tail +
             [] {
                 std::string s;
                 while (s.size() < 17'000'000)
                     s += "\x88\x9F";
                 return s;
             }()
             + "<x>"},
        // Chunks that hold nothing but line ends and a few ">": no characters, yet
        // brackets that make segments.
        {"brackets among line ends",
         tail +
             [] {
                 std::string s;
                 for (int i = 0; i < 300'000; ++i)
                     s += i % 1000 == 0 ? ">" : "\r\n";
                 return s;
             }()
             + "<x>"},
        {"text first", "\r\n\r\nabc" + generatedBook(600'000, 4)},
        {"small", std::string(kHeadLines) + "</index>"},
    };
    for (const Case& c : cases) {
        const std::string path = dir.file("book.fln");
        writeFile(path, c.bytes);
        const Reference expected = readByReference(c.bytes);
        for (int threads : {1, 2, 3, 8}) {
            docstore store;
            std::vector<bool> tags;
            const auto refusal = loadBook(path, store, {}, &tags, threads);
            ASSERT_EQ(refusal.has_value(), expected.refusal.has_value())
                << c.name << " " << threads;
            if (refusal) {
                EXPECT_EQ(*refusal, *expected.refusal) << c.name;
                EXPECT_TRUE(store.doctext.empty());
                continue;
            }
            SCOPED_TRACE(std::string(c.name) + ", threads " + std::to_string(threads));
            expectSameBook(store, expected.store);
            EXPECT_EQ(tags, expected.tags);
            EXPECT_LT(store.doctext.capacity() - store.doctext.size(), kSpareUnits);
        }
    }
}

// A text larger than malloc ever serves from its heap comes in pages of its own, filled by
// moving the region's pages into them: the same text whether one thread decoded the region
// or four placed their chunks in it, and less than a huge page of spare capacity either way.
TEST(BookRead, ALargeBookReadsAlikeOnOneThreadAndOnFour)
{
    TempDir dir;
    const std::string path = dir.file("large.fln");
    writeFile(path, generatedBook(45'000'000, 9));
    docstore one, four;
    ASSERT_FALSE(loadBook(path, one, {}, nullptr, 1));
    ASSERT_FALSE(loadBook(path, four, {}, nullptr, 4));
    ASSERT_GT(one.doctext.size() * sizeof(char16_t), std::size_t(32) << 20);
    EXPECT_TRUE(one.doctext == four.doctext);
    EXPECT_EQ(one.doclen, four.doclen);
    EXPECT_LT(one.doctext.capacity() - one.doctext.size(), kSpareUnits);
    EXPECT_LT(four.doctext.capacity() - four.doctext.size(), kSpareUnits);
}

// The store holds only characters the code page holds, which the layout counts by their
// ranges: whatever the reader decoded, and a head the head editor stores; a field with
// any other character is refused as a field too long is, and nothing changes.
TEST(BookRead, TheStoreHoldsOnlyCharactersTheCodePageHolds)
{
    TempDir dir;
    const std::string path = dir.file("book.fln");
    writeFile(path, generatedBook(200'000, 3));
    docstore store;
    ASSERT_FALSE(loadBook(path, store));
    const auto heldAll = [](std::u16string_view text) {
        return std::all_of(text.begin(), text.end(),
                           [](char16_t c) { return sjis::encodable(c) && sjis::countsByRange(c); });
    };
    EXPECT_TRUE(heldAll(store.doctext));

    docstore plain = store;
    ASSERT_TRUE(sethead(plain, {u"題名ｱ①", u"著者\xDC85", u" 3", u"1", u"2026/12/20"}));
    EXPECT_TRUE(heldAll(plain.doctext));
    EXPECT_EQ(plain.htitle, u"題名ｱ①");

    char16_t foreign = 0x100;
    while (sjis::encodable(foreign))
        ++foreign;
    for (const char16_t odd : {foreign, char16_t(0xD800), char16_t(0xFFFF)}) {
        for (int field = 0; field < kHeadFields; ++field) {
            SCOPED_TRACE(std::to_string(field) + " " + std::to_string(int(odd)));
            HeadFields typed{u"題名", u"著者", u" 3", u"1", u"x"};
            (typed.*kEditedHeadFields[std::size_t(field)]) += odd;
            docstore edited = plain;
            EXPECT_FALSE(sethead(edited, typed));
            expectSameBook(edited, plain);
        }
    }
}

TEST(BookRead, AFileThatIsNoBookIsRefusedFromItsFirstBytes)
{
    // A gigabyte of zero bytes (a sparse file): decoding it all would take gigabytes.
    TempDir dir;
    const std::string path = dir.file("zeros.fln");
    writeFile(path, "");
    ASSERT_EQ(truncate(path.c_str(), off_t(1) << 30), 0);
    const long before = peakKilobytes();
    docstore store;
    const auto refusal = loadBook(path, store);
    ASSERT_TRUE(refusal.has_value());
    EXPECT_EQ(*refusal, "先頭がタグではありません");
    EXPECT_LT(peakKilobytes() - before, 64 * 1024);
}

TEST(BookRead, ASmallBookBeforeAGigabyteOfOtherBytesHoldsOnlyItsText)
{
    TempDir dir;
    const std::string path = dir.file("tail.fln");
    const std::string book =
        std::string(kHeadLines) + "<font>\r\n本文\r\n</font>\r\n</index>\r\n<>\r\n";
    writeFile(path, book);
    ASSERT_EQ(truncate(path.c_str(), off_t(1000) << 20), 0);
    [[maybe_unused]] const long before = peakKilobytes();
    std::vector<std::int64_t> positions;
    docstore store;
    const auto refusal =
        loadBook(path, store, [&](std::int64_t p, std::int64_t) { positions.push_back(p); });
    ASSERT_FALSE(refusal) << *refusal;
    EXPECT_EQ(segmentCount(store.doclen), 13);
    EXPECT_EQ(store.doctext.capacity(), store.doctext.size());
#if !defined(__SANITIZE_THREAD__)
    // Not under ThreadSanitizer, whose shadow of the chunks decoded ahead of the scan is
    // several times their size: there the peak ranged from 17 to 97 MB under load, against
    // 3 to 16 MB in a plain build.
    EXPECT_LT(peakKilobytes() - before, 64 * 1024);
#endif
    // The bar still reaches its end.
    ASSERT_FALSE(positions.empty());
    EXPECT_EQ(positions.back(), std::int64_t(1000) << 20);
}

TEST(BookRead, ProgressStartsAtOnceAndCountsTheFileOnTheCallingThread)
{
    const WrittenBook book(8'000'000, 5);
    const std::string& path = book.path;
    const std::int64_t size = book.size;
    for (int threads : {1, 4}) {
        std::vector<std::int64_t> positions;
        bool otherThread = false;
        const auto caller = std::this_thread::get_id();
        docstore store;
        ASSERT_FALSE(loadBook(
            path, store,
            [&](std::int64_t p, std::int64_t total) {
                EXPECT_EQ(total, size);
                otherThread = otherThread || std::this_thread::get_id() != caller;
                positions.push_back(p);
            },
            nullptr, threads));
        EXPECT_FALSE(otherThread);
        ASSERT_GE(positions.size(), 3736u);
        // Within the first percent, not after the decode.
        EXPECT_LE(positions.front(), size / 100);
        test::expectEveryStepShown(positions, size);
    }
}

TEST(BookRead, ABookTruncatedDuringTheOpenIsRefusedAndTheStoreKept)
{
    TempDir dir;
    const std::string path = dir.file("book.fln");
    const std::string bytes = generatedBook(12'000'000, 6);
    const auto size = static_cast<std::int64_t>(bytes.size());
    docstore filled;
    writeFile(path, std::string(kHeadLines) + "</index>");
    ASSERT_FALSE(loadBook(path, filled));
    for (int threads : {1, 4}) {
        for (double moment : {0.0, 0.01, 0.3, 0.7, 0.99}) {
            writeFile(path, bytes);
            bool cut = false;
            docstore store = filled;
            const auto refusal = loadBook(
                path, store,
                [&](std::int64_t p, std::int64_t) {
                    if (!cut && p >= moment * double(size)) {
                        cut = true;
                        ASSERT_EQ(truncate(path.c_str(), size / 3), 0);
                    }
                },
                nullptr, threads);
            ASSERT_TRUE(cut);
            ASSERT_TRUE(refusal.has_value()) << moment;
            EXPECT_EQ(*refusal, "読んでいる間にファイルが変わりました") << moment;
            expectSameBook(store, filled);
        }
    }
}

TEST(BookRead, ABookRewrittenInPlaceWithItsSizeAndTimeKeptIsRefused)
{
    // What a rewrite within one tick of the file system's clock looks like: the same
    // size, the same modification time, other bytes.
    TempDir dir;
    const std::string path = dir.file("book.fln");
    const std::string bytes = generatedBook(4'000'000, 6);
    std::string other = bytes;
    for (std::size_t at = 1000; at < other.size(); at += 1000)
        if (other[at] == 'a')
            other[at] = 'b';
    ASSERT_NE(other, bytes);
    for (int threads : {1, 4}) {
        SCOPED_TRACE(threads);
        writeFile(path, bytes);
        struct stat written {};
        ASSERT_EQ(stat(path.c_str(), &written), 0);
        docstore store;
        bool rewritten = false;
        const auto refusal = loadBook(
            path, store,
            [&](std::int64_t p, std::int64_t total) {
                if (rewritten || p < total / 2)
                    return;
                rewritten = true;
                const int fd = open(path.c_str(), O_WRONLY);
                ASSERT_GE(fd, 0);
                ASSERT_EQ(pwrite(fd, other.data(), other.size(), 0), ssize_t(other.size()));
                const struct timespec times[2] = {written.st_atim, written.st_mtim};
                ASSERT_EQ(futimens(fd, times), 0);
                close(fd);
            },
            nullptr, threads);
        ASSERT_TRUE(rewritten);
        ASSERT_TRUE(refusal.has_value()) << "a book half old and half new was taken";
        EXPECT_EQ(*refusal, "読んでいる間にファイルが変わりました");
        EXPECT_TRUE(store.doctext.empty());
    }
}

TEST(BookRead, ABookChangedByAnotherProcessAtAnyMomentNeverKillsTheReader)
{
    TempDir dir;
    const std::string path = dir.file("book.fln");
    const std::string bytes = generatedBook(12'000'000, 8);
    std::string rewritten = bytes;
    for (std::size_t at = 100'000; at < rewritten.size(); at += 100'000)
        if (rewritten[at] == '\x82')
            rewritten[at] = '\x83';
    const Reference before = readByReference(bytes);
    const Reference after = readByReference(rewritten);
    ASSERT_FALSE(before.refusal);
    ASSERT_FALSE(after.refusal);

    // The reads run in a child, so that a signal shows as the child's end; forked while
    // the pool keeps no thread, as a sanitizer that follows threads requires.
    WorkerPool::shared().restart({});
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        int bad = 0;
        for (int round = 0; round < 24; ++round) {
            writeFile(path, bytes);
            // Written a while ago: a write during the open changes the time. (A write
            // begun before the open, or in the clock tick of the last one, and still
            // going when the read ends, is one no check of the file can see.)
            const struct timespec past[2] = {{time(nullptr) - 10, 0}, {time(nullptr) - 10, 0}};
            (void)utimensat(AT_FDCWD, path.c_str(), past, 0);
            const auto delay = std::chrono::microseconds(round % 12 == 0 ? 0 : 250 << (round % 12));
            const bool truncating = round < 12;
            std::atomic<bool> reading = false;
            std::thread changer([&] {
                while (!reading)
                    std::this_thread::yield();
                std::this_thread::sleep_for(delay);
                if (truncating) {
                    EXPECT_EQ(truncate(path.c_str(), off_t(bytes.size() / 2)), 0);
                } else {
                    const int fd = open(path.c_str(), O_WRONLY);
                    EXPECT_EQ(pwrite(fd, rewritten.data(), rewritten.size(), 0),
                              ssize_t(rewritten.size()));
                    close(fd);
                }
            });
            docstore store;
            store.htitle = u"前の本";
            // The first report comes once the file is open and looked at.
            const auto refusal = loadBook(
                path, store, [&](std::int64_t, std::int64_t) { reading = true; }, nullptr,
                1 + round % 4);
            reading = true;
            changer.join();
            const bool wrong = refusal
                ? store.htitle != u"前の本" || !store.doctext.empty()
                : store.doctext != before.store.doctext && store.doctext != after.store.doctext;
            if (wrong && bad == 0)
                bad = round + 1;
        }
        _exit(bad);
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_FALSE(WIFSIGNALED(status)) << "signal " << WTERMSIG(status);
    EXPECT_EQ(WEXITSTATUS(status), 0) << "the first wrong round, counted from 1";
}

// The scan ends in the middle (here the loading window's report throws): the decoding
// threads stop and are waited for, the store is kept, and the reader is as good as new.
TEST(BookRead, AScanThatFailsHalfwayEndsCleanlyOnOneThreadAndOnEight)
{
    const WrittenBook book(6'000'000, 11);
    const std::string& path = book.path;
    const std::int64_t size = book.size;
    const Reference expected = readByReference(book.bytes);
    ASSERT_FALSE(expected.refusal);
    docstore filled;
    ASSERT_FALSE(loadBook(path, filled, {}, nullptr, 1));
    filled.docdir = u"/somewhere/";
    for (int threads : {1, 8}) {
        for (double moment : {0.0, 0.4, 0.95}) {
            SCOPED_TRACE(std::to_string(threads) + " threads, at " + std::to_string(moment));
            auto failAt = [&](auto fail) {
                return [&, fail](std::int64_t p, std::int64_t) {
                    if (p >= moment * double(size))
                        fail();
                };
            };
            docstore store = filled;
            const auto refusal = loadBook(
                path, store, failAt([] { throw std::bad_alloc(); }), nullptr, threads);
            ASSERT_TRUE(refusal.has_value());
            EXPECT_EQ(*refusal, "メモリが足りません");
            expectSameBook(store, filled);
            EXPECT_EQ(store.docdir, filled.docdir);
            // Any other failure is the caller's, and leaves the store as it was too.
            EXPECT_THROW(loadBook(path, store,
                                  failAt([] { throw std::runtime_error("window gone"); }),
                                  nullptr, threads),
                         std::runtime_error);
            expectSameBook(store, filled);
            docstore again;
            ASSERT_FALSE(loadBook(path, again, {}, nullptr, threads));
            expectSameBook(again, expected.store);
        }
    }
}

// A decoder the system holds back holds up every chunk after its own, whose buffers fill
// while they wait to be placed: another thread must then decode its chunk a second time,
// or the open waits for it. Chunk 2's first decoder here waits until the second decode
// has begun (20 s at most, so that the test ends either way).
std::atomic<int> secondDecodes{0};

void holdChunkTwoBack(std::int64_t k, bool second)
{
    if (k != 2)
        return;
    if (second) {
        secondDecodes.fetch_add(1);
        return;
    }
    const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (secondDecodes.load() == 0 && std::chrono::steady_clock::now() < until)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

TEST(BookRead, AChunkWhoseDecoderIsHeldBackIsDecodedAgainByAnother)
{
    const WrittenBook book(6'000'000, 13);
    const Reference expected = readByReference(book.bytes);
    ASSERT_FALSE(expected.refusal);
    for (int threads : {2, 8}) {
        SCOPED_TRACE(std::to_string(threads) + " threads");
        secondDecodes = 0;
        ChunkPipeline::setDecodeHook(holdChunkTwoBack);
        docstore store;
        const auto refusal = loadBook(book.path, store, {}, nullptr, threads);
        ChunkPipeline::setDecodeHook(nullptr);
        ASSERT_FALSE(refusal) << *refusal;
        EXPECT_EQ(secondDecodes.load(), 1);
        expectSameBook(store, expected.store);
    }
}

// Threads refused as a system out of them refuses: the caller decodes what the helpers
// it could not have would have, and the book read is the same.
TEST(BookRead, HelpersThatCannotBeStartedLeaveTheSameBookReadOnFewerThreads)
{
    const WrittenBook book(5'000'000, 12);
    const std::string& path = book.path;
    const Reference expected = readByReference(book.bytes);
    ASSERT_FALSE(expected.refusal);
    for (const int allowed : {0, 1, 3}) {
        SCOPED_TRACE(allowed);
        std::atomic<int> asked{0};
        WorkerPool::shared().restart([&asked, allowed](std::function<void()> run) {
            if (asked.fetch_add(1) >= allowed)
                throw std::system_error(
                    std::make_error_code(std::errc::resource_unavailable_try_again));
            return std::thread(std::move(run));
        });
        for (int round = 0; round < 3; ++round) {
            docstore store;
            std::vector<bool> tags;
            const auto refusal = loadBook(path, store, {}, &tags, 8);
            ASSERT_FALSE(refusal) << *refusal;
            expectSameBook(store, expected.store);
            EXPECT_EQ(tags, expected.tags);
        }
        EXPECT_GT(asked.load(), allowed);
        EXPECT_EQ(WorkerPool::shared().threads(), allowed);
    }
    WorkerPool::shared().restart({});
}
