// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The largest book the format allows, 10000 segments of (nearly) 32767 characters, opens
// and saves back byte for byte, and the process that does it stays within 2.5 times the
// size of the book's text in UTF-16.
#include <gtest/gtest.h>

#include <QTemporaryDir>

#include <cstdio>
#include <string>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document/bookfile.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar;

namespace {

// Writes the book line by line, never holding it whole; returns its characters.
std::int64_t writeLargestBook(const std::string& path)
{
    FILE* f = std::fopen(path.c_str(), "wb");
    // A negative count fails the caller's check on the number of characters.
    if (!f)
        return -1;
    std::int64_t chars = 0;
    // Counts bytes as characters, which holds for the one-byte text of the head. Brackets and line
    // ends are left out, as they are not kept in the book's text.
    auto line = [&](const std::string& segment) {
        std::fputc('<', f);
        std::fwrite(segment.data(), 1, segment.size(), f);
        std::fputs(">\r\n", f);
        chars += static_cast<std::int64_t>(segment.size());
    };
    // The first two segments share a limit of 32766 characters, and 32762 + 4 reaches it. The five
    // after them have 32767 each: for the title 7 + 32759 + 1.
    line(std::string(32762, 'v'));
    line("head");
    line("title=\"" + std::string(32759, 't') + "\"");
    line("wrote\"" + std::string(32760, 'w') + "\"");
    line("HMpages=\"" + std::string(32757, '1') + "\"");
    line("HMindex=\"" + std::string(32757, '2') + "\"");
    line("DATE=\"" + std::string(32760, 'd') + "\"");
    // Text of one-byte and two-byte characters (0x82A0 is "あ").
    std::string body;
    // Every 7 bytes are one two-byte character and five "x", thus 6 characters. The loop ends at
    // 32765 bytes with 4681 two-byte characters among them.
    while (body.size() < 32767 - 2)
        body += (body.size() % 7 == 0) ? std::string("\x82\xA0") : std::string("x");
    // One more byte for each two-byte character: 32767 + 4681 bytes are exactly 32767 characters,
    // so the loop below cannot run past the end of body.
    while (body.size() < 32767 + 4681)
        body += "y";
    std::string segment;
    for (int k = 8; k <= kMaxSegments; ++k) {
        // Characters, not bytes, count: trim to exactly 32767 characters.
        segment.clear();
        std::int64_t n = 0;
        for (std::size_t i = 0; n < 32767;) {
            // The cast is needed where char is signed, as 0x82 would then be negative and not
            // compare equal. In this text 0x82 occurs only as a first byte.
            const bool pair = static_cast<unsigned char>(body[i]) == 0x82;
            segment.append(body, i, pair ? 2 : 1);
            i += pair ? 2 : 1;
            ++n;
        }
        std::fputc('<', f);
        std::fwrite(segment.data(), 1, segment.size(), f);
        std::fputs(">\r\n", f);
        chars += 32767;
    }
    std::fclose(f);
    return chars;
}

bool sameFiles(const std::string& a, const std::string& b)
{
    FILE* fa = std::fopen(a.c_str(), "rb");
    FILE* fb = std::fopen(b.c_str(), "rb");
    // A file that cannot be opened counts as different, and the loop is then not entered.
    bool same = fa && fb;
    std::string ba(1 << 20, '\0'), bb(1 << 20, '\0');
    while (same) {
        const std::size_t na = std::fread(ba.data(), 1, ba.size(), fa);
        const std::size_t nb = std::fread(bb.data(), 1, bb.size(), fb);
        // Compared before the test for the end, so a file that is merely the beginning of the
        // other is still found different.
        same = na == nb && ba.compare(0, na, bb, 0, nb) == 0;
        if (na == 0)
            break;
    }
    if (fa)
        std::fclose(fa);
    if (fb)
        std::fclose(fb);
    return same;
}

}  // namespace

TEST(LargestBook, OpensAndSavesBackByteForByteWithinTheMemoryGoal)
{
    QTemporaryDir dir;
    const std::string in = dir.filePath(u"largest.fln"_s).toStdString();
    const std::string out = dir.filePath(u"again.fln"_s).toStdString();
    const std::int64_t chars = writeLargestBook(in);
    // The full count is 32766 + 9998 * 32767 = 327,637,232; the check also catches the -1 of a
    // failed open.
    ASSERT_GT(chars, 327'000'000);

    // Reading and writing run in a process of their own, so that the peak measured is not that of
    // the test program with its other tests.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        static docstore store;
        const BookResult read = readBook(QString::fromStdString(in), store);
        // The exit status tells the parent which step failed: 2 for reading or a wrong number of
        // segments, 3 for writing. _exit skips destructors and exit handlers, so the temporary
        // directory stays for the parent to compare and remove.
        if (!read.ok || segmentCount(store.doclen) != kMaxSegments)
            _exit(2);
        _exit(writeBook(QString::fromStdString(out), store).ok ? 0 : 3);
    }
    int status = 0;
    rusage usage{};
    // wait4 gives the resource use of this one child along with its status.
    ASSERT_EQ(wait4(child, &status, 0, &usage), child);
    ASSERT_TRUE(WIFEXITED(status));
    ASSERT_EQ(WEXITSTATUS(status), 0);
    EXPECT_TRUE(sameFiles(in, out));

    // Linux reports ru_maxrss in units of 1024 bytes.
    const double peakBytes = static_cast<double>(usage.ru_maxrss) * 1024;
    // Each character here is one UTF-16 unit of 2 bytes, those of two bytes in the file included.
    // That is about 655 MB, so the peak may reach about 1638 MB.
    const double textBytes = static_cast<double>(chars) * 2;
    EXPECT_LE(peakBytes, 2.5 * textBytes)
        << "peak " << peakBytes / 1e6 << " MB for " << textBytes / 1e6 << " MB of text";
    std::printf("largest book: %.0f MB of text, peak %.0f MB (%.2f times)\n", textBytes / 1e6,
                peakBytes / 1e6, peakBytes / textBytes);
}
