// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers

/*
 * Replacing a file so that no failure and no kill loses it.
 *
 * The new content goes into a temporary in the file's own folder, which is written in
 * full, given the old file's mode and owner, flushed to the disk and closed, each step
 * checked, before the temporary is renamed over the old file in one step. Until that
 * rename the old file is untouched.
 *
 * The temporary is anonymous (O_TMPFILE) where the file system allows it, so that a
 * failure or a kill while writing leaves nothing behind; it gets a name only for the
 * instant of the rename (a new file is linked in under its final name directly).
 * Elsewhere it is named from the start. Either name is hidden and tells what it is:
 * ".book.fln.redadar-save-XXXXXX". While a save runs, its temporary is locked (flock),
 * so that a later save can tell the leftover of a killed one, unlocked and old, from
 * the temporary of a save still running.
 */

#include "atomicsave.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>
#include <random>

namespace redadar {

namespace {

// Long names keep room in NAME_MAX for the temporary's prefix and suffix.
constexpr std::size_t kNameKept = 200;
constexpr std::string_view kMarker = ".redadar-save-";
constexpr std::size_t kSuffix = 6;

// Returned inside this file when anonymous temporaries cannot serve here.
constexpr int kNoAnonymous = -1;

SaveCalls& current()
{
    static SaveCalls calls = systemSaveCalls();
    return calls;
}

int lastError()
{
    // A failing call that leaves errno at 0 must still give a reason.
    return errno != 0 ? errno : EIO;
}

// Makes a call again for as long as a signal interrupts it.
template <typename Call>
auto retrying(Call call)
{
    for (;;) {
        errno = 0;
        const auto result = call();
        if (result >= 0 || errno != EINTR)
            return result;
    }
}

// The answers of a file system that cannot keep a mode or an owner at all (FAT through
// FUSE says ENOSYS), or of one that will not let this process give it.
bool keepsNoAttributes(int error)
{
    return error == ENOSYS || error == EOPNOTSUPP || error == EPERM || error == EINVAL;
}

struct Target {
    std::string path;    // the file to replace, a link resolved
    std::string folder;  // its folder, "." for a bare name
    std::string prefix;  // of its temporaries, folder included
    bool exists = false;
    struct stat status {};
};

std::string folderPart(const std::string& path)
{
    const std::size_t cut = path.find_last_of('/');
    return cut == std::string::npos ? "." : path.substr(0, cut == 0 ? 1 : cut);
}

std::string prefixOf(const std::string& path)
{
    const std::size_t cut = path.find_last_of('/');
    const std::string name = cut == std::string::npos ? path : path.substr(cut + 1);
    return (cut == std::string::npos ? std::string() : path.substr(0, cut + 1)) + "."
        + name.substr(0, kNameKept) + std::string(kMarker);
}

Target targetOf(const std::string& path, LinkAtPath links = LinkAtPath::Follow)
{
    Target t;
    t.path = path;
    struct stat link {};
    const bool isLink = ::lstat(path.c_str(), &link) == 0 && S_ISLNK(link.st_mode);
    if (isLink && links == LinkAtPath::Replace) {
        // Nothing of the file it points to is kept or touched.
        t.folder = folderPart(path);
        t.prefix = prefixOf(path);
        return t;
    }
    if (isLink) {
        // The file a link points to is replaced, and the link stays a link.
        if (char* real = ::realpath(path.c_str(), nullptr)) {
            t.path = real;
            std::free(real);
        }
    }
    t.folder = folderPart(t.path);
    t.prefix = prefixOf(t.path);
    t.exists = ::stat(t.path.c_str(), &t.status) == 0;
    return t;
}

std::string randomSuffix()
{
    static constexpr char kChars[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    static std::mt19937 generator{std::random_device{}()};
    std::uniform_int_distribution<std::size_t> pick(0, sizeof kChars - 2);
    std::string s;
    for (std::size_t i = 0; i < kSuffix; ++i)
        s += kChars[pick(generator)];
    return s;
}

bool isOurSuffix(std::string_view rest)
{
    if (rest.size() != kSuffix)
        return false;
    for (const char c : rest)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9')))
            return false;
    return true;
}

// Tries fresh names until one is free; make(name) returns 0, EEXIST or an error.
template <typename Make>
int underFreshName(const Target& t, std::string& name, Make make)
{
    for (int attempt = 0; attempt < 100; ++attempt) {
        name = t.prefix + randomSuffix();
        const int e = make(name);
        if (e != EEXIST) {
            if (e != 0)
                name.clear();
            return e;
        }
    }
    name.clear();
    return EEXIST;
}

int writeAll(int fd, std::string_view bytes)
{
    while (!bytes.empty()) {
        const ssize_t n = retrying([&] { return current().write(fd, bytes.data(), bytes.size()); });
        if (n < 0)
            return lastError();
        if (n == 0)
            return EIO;
        bytes.remove_prefix(std::size_t(n));
    }
    return 0;
}

// The old file's owner, group and mode, so that a save changes the content only.
int keepAttributes(int fd, const Target& t)
{
    if (!t.exists)
        return 0;
    // Only root may give a file away; anyone may keep a group they belong to. Where
    // neither is possible the new file is this user's, which is all such a save can do;
    // any other failure would change the owner without a word, so it fails the save.
    const auto chown = [&](uid_t owner) {
        return retrying([&] { return current().fchown(fd, owner, t.status.st_gid); });
    };
    if (chown(t.status.st_uid) != 0) {
        if (!keepsNoAttributes(errno))
            return lastError();
        if (chown(uid_t(-1)) != 0 && !keepsNoAttributes(errno))
            return lastError();
    }
    if (retrying([&] { return current().fchmod(fd, t.status.st_mode & 07777); }) != 0
        && !keepsNoAttributes(errno))
        return lastError();
    return 0;
}

void syncFolder(const std::string& folder)
{
    // Makes the rename itself durable; the file is already replaced, so a failure here
    // has nothing left to protect.
    const int fd =
        retrying([&] { return ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC); });
    if (fd >= 0) {
        (void)retrying([&] { return ::fsync(fd); });
        ::close(fd);
    }
}

// What a replacement holds open or named, released however it ends.
struct Temporary {
    int fd = -1;       // written through, closed before the rename
    int lock = -1;     // the same open file, holding the lock until the end
    std::string name;  // empty while anonymous, and once renamed
    ~Temporary()
    {
        if (fd >= 0)
            ::close(fd);
        if (!name.empty())
            ::unlink(name.c_str());
        if (lock >= 0)
            ::close(lock);
    }
};

int replaceThrough(const Target& t, std::string_view bytes, bool anonymous)
{
    Temporary temp;
    if (anonymous) {
        temp.fd = retrying(
            [&] { return ::open(t.folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0666); });
        if (temp.fd < 0)
            return (errno == EOPNOTSUPP || errno == EISDIR || errno == EINVAL) ? kNoAnonymous
                                                                               : lastError();
    } else {
        const int e = underFreshName(t, temp.name, [&](const std::string& name) {
            temp.fd = retrying([&] {
                return ::open(name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC,
                              0666);
            });
            return temp.fd >= 0 ? 0 : lastError();
        });
        if (e != 0)
            return e;
    }
    // A file system without locks still saves; its leftovers just look busy.
    (void)retrying([&] { return ::flock(temp.fd, LOCK_EX | LOCK_NB); });

    if (const int e = writeAll(temp.fd, bytes))
        return e;
    if (const int e = keepAttributes(temp.fd, t))
        return e;
    if (retrying([&] { return current().fsync(temp.fd); }) != 0)
        return lastError();
    temp.lock = ::dup(temp.fd);
    if (temp.lock < 0)
        return lastError();
    const int fd = temp.fd;
    temp.fd = -1;  // closed by the call below, even when it reports an error
    errno = 0;
    if (current().close(fd) != 0)
        return lastError();

    if (anonymous) {
        const std::string self = "/proc/self/fd/" + std::to_string(temp.lock);
        auto link = [&](const std::string& name) {
            return retrying([&] {
                       return ::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(),
                                       AT_SYMLINK_FOLLOW);
                   })
                    == 0
                ? 0
                : lastError();
        };
        if (!t.exists) {
            // Nothing to replace: the finished file appears under its name in one step.
            if (current().beforeRename)
                current().beforeRename();
            const int e = link(t.path);
            if (e == 0) {
                syncFolder(t.folder);
                return 0;
            }
            if (e != EEXIST)
                return e == ENOENT ? kNoAnonymous : e;
        }
        const int e = underFreshName(t, temp.name, link);
        if (e != 0)
            return e == ENOENT ? kNoAnonymous : e;
    }
    if (current().beforeRename)
        current().beforeRename();
    if (retrying([&] { return ::rename(temp.name.c_str(), t.path.c_str()); }) != 0)
        return lastError();
    temp.name.clear();
    syncFolder(t.folder);
    return 0;
}

}  // namespace

SaveCalls systemSaveCalls()
{
    return SaveCalls{::write, ::fsync, ::close, ::fchmod, ::fchown, true, nullptr};
}

SaveCalls setSaveCalls(const SaveCalls& calls)
{
    const SaveCalls previous = current();
    current() = calls;
    return previous;
}

std::string temporaryPrefix(const std::string& path)
{
    return targetOf(path).prefix;
}

int replaceFile(const std::string& path, std::string_view bytes, LinkAtPath links)
{
    const Target t = targetOf(path, links);
    if (t.exists) {
        if (S_ISDIR(t.status.st_mode))
            return EISDIR;
        if (!S_ISREG(t.status.st_mode))
            return EINVAL;
        // A file the user may not write stays so: its folder's rights would allow it.
        if (::access(t.path.c_str(), W_OK) != 0)
            return lastError();
    }
    if (current().anonymousTemporaries) {
        const int e = replaceThrough(t, bytes, true);
        if (e != kNoAnonymous)
            return e;
    }
    return replaceThrough(t, bytes, false);
}

int removeStaleTemporaries(const std::string& path, int staleAfterSeconds)
{
    const Target t = targetOf(path);
    const std::string namePrefix = t.prefix.substr(t.prefix.find_last_of('/') + 1);
    DIR* folder = ::opendir(t.folder.c_str());
    if (!folder)
        return 0;
    const int dirFd = ::dirfd(folder);
    const std::time_t now = std::time(nullptr);
    int removed = 0;
    while (const dirent* entry = ::readdir(folder)) {
        const std::string_view name = entry->d_name;
        if (name.substr(0, namePrefix.size()) != namePrefix
            || !isOurSuffix(name.substr(namePrefix.size())))
            continue;
        const int fd = ::openat(dirFd, entry->d_name,
                                O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY);
        if (fd < 0)
            continue;
        struct stat opened {};
        struct stat named {};
        // Ours: a regular file of this user, idle for a while, whose writer holds no
        // lock on it any more, and still the file that bears the name.
        if (::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) && opened.st_uid == ::geteuid()
            && now - opened.st_mtime >= staleAfterSeconds && ::flock(fd, LOCK_EX | LOCK_NB) == 0
            && ::fstatat(dirFd, entry->d_name, &named, AT_SYMLINK_NOFOLLOW) == 0
            && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino
            && ::unlinkat(dirFd, entry->d_name, 0) == 0)
            ++removed;
        ::close(fd);
    }
    ::closedir(folder);
    return removed;
}

}  // namespace redadar
