// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "document/changewatch.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include <fcntl.h>
#include <unistd.h>

namespace redadar {
namespace {

class Files {
public:
    Files()
    {
        char name[] = "/tmp/redadar-watch-XXXXXX";
        dir_ = mkdtemp(name) ? name : "";
    }
    ~Files() { EXPECT_EQ(std::system(("rm -rf '" + dir_ + "'").c_str()), 0); }
    std::string make(const char* name) const
    {
        std::string path = dir_ + "/" + name;
        std::ofstream(path) << "<a>";
        return path;
    }

private:
    std::string dir_;
};

void append(const std::string& path)
{
    std::ofstream(path, std::ios::app) << "<b>";
}

int openRead(const std::string& path)
{
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
}

TEST(ChangeWatch, WatchesOfOneFileEachSeeTheWritesMadeWhileTheyLast)
{
    Files files;
    const std::string book = files.make("book.fln");
    const std::string other = files.make("other.fln");
    const int a = openRead(book), b = openRead(book), c = openRead(other);
    ASSERT_GE(a, 0);
    ASSERT_GE(b, 0);
    ASSERT_GE(c, 0);
    ChangeWatch first(a);
    ChangeWatch elsewhere(c);
    {
        // A second watch of the same file, ended: the first still watches.
        ChangeWatch second(b);
        EXPECT_FALSE(second.changed());
    }
    EXPECT_FALSE(first.changed());
    append(book);
    EXPECT_TRUE(first.changed());
    EXPECT_FALSE(elsewhere.changed());
    // A watch begun after the write has not seen it, but sees the next.
    ChangeWatch later(b);
    EXPECT_FALSE(later.changed());
    append(book);
    EXPECT_TRUE(later.changed());
    EXPECT_TRUE(first.changed());
    EXPECT_FALSE(elsewhere.changed());
    ::close(a);
    ::close(b);
    ::close(c);
}

TEST(ChangeWatch, EndedWatchesLeaveNothingBehind)
{
    // More watches one after another than the system lets a user hold at once: each
    // ended watch gave its mark back, so the last still notices a write.
    Files files;
    const std::string book = files.make("book.fln");
    const int fd = openRead(book);
    ASSERT_GE(fd, 0);
    long limit = 8192;
    std::ifstream("/proc/sys/fs/inotify/max_user_watches") >> limit;
    for (long i = 0; i <= std::min(limit, 300'000L); ++i)
        ChangeWatch passing(fd);
    ChangeWatch last(fd);
    append(book);
    EXPECT_TRUE(last.changed());
    ::close(fd);
}

}  // namespace
}  // namespace redadar
