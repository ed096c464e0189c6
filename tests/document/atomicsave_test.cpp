// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <csignal>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "document/atomicsave.h"
#include "document/bookfile.h"
#include "tests/support/fulldisk.h"
#include "tests/support/testfiles.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar;
using redadar::test::readBytes;
using redadar::test::writeBytes;

namespace {

// Checks that saving a book either replaces the file completely or leaves the old one untouched,
// with no temporary left behind after a failure. Saves go through a table of system calls,
// SaveCalls, in which a test swaps a single entry for a function that fails, is interrupted or
// kills the process; most scenarios run with anonymous and with named temporaries. The
// replacements are plain functions steered by globals, which a test sets just before it saves.
// WithCalls puts the previous table back afterwards, and saves that are to be killed run in a
// forked child.
const QByteArray kOld = "<old book>\r\n";

docstore newBook()
{
    docstore s;
    EXPECT_TRUE(sethead(s, {u"new", {}, {}, {}, {}}));
    return s;
}

// The expected bytes come from encodeBook itself, so comparing a file with them tells whether the
// encoding arrived whole, not whether the format is right. An empty result from encodeBook means
// success.
QByteArray newBookBytes()
{
    std::string bytes;
    EXPECT_FALSE(encodeBook(newBook(), bytes).has_value());
    return QByteArray::fromStdString(bytes);
}

// Everything in the folder, hidden files included.
QStringList entries(const QString& folder)
{
    // Temporaries have names starting with a dot, and without QDir::Hidden the checks for
    // leftovers would miss them.
    return QDir(folder).entryList(
        QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
}

// The system's message for an error number, converted from the locale's encoding to UTF-8 so that
// it compares equal to BookResult's reason.
std::string reasonFor(int error)
{
    return QString::fromLocal8Bit(std::strerror(error)).toStdString();
}

// The calls, making anonymous temporaries or named ones.
SaveCalls ofKind(SaveCalls calls, bool anonymous)
{
    calls.anonymousTemporaries = anonymous;
    return calls;
}

// Restores the system calls however a test ends.
class WithCalls {
public:
    // setSaveCalls returns the table it replaces, and that copy is what the destructor reinstalls.
    // An ASSERT that leaves the test early therefore cannot carry a failing call into the next
    // test.
    explicit WithCalls(const SaveCalls& calls)
        : previous_(setSaveCalls(calls))
    {}
    WithCalls(const SaveCalls& calls, bool anonymous)
        : WithCalls(ofKind(calls, anonymous))
    {}
    ~WithCalls() { setSaveCalls(previous_); }

private:
    SaveCalls previous_;
};

// What the failing calls below do; plain function pointers cannot capture.
int gFailWith = 0;
// How many writes still succeed before failingWrite starts to fail.
int gCallsBeforeFailure = 0;

// Until the count runs out, about half of the data is written, so the caller has to handle short
// writes by going on with the rest. The minimum of 1 guarantees progress when a single byte is
// left. The count keeps falling below zero, so later attempts fail as well.
ssize_t failingWrite(int fd, const void* data, size_t size)
{
    if (gCallsBeforeFailure-- > 0)
        return ::write(fd, data, std::max<size_t>(1, size / 2));
    errno = gFailWith;
    return -1;
}
int failingFsync(int)
{
    errno = gFailWith;
    return -1;
}
// The descriptor is really closed, so none leaks, and errno is set afterwards because the real
// close might change it.
int failingClose(int fd)
{
    ::close(fd);
    errno = gFailWith;
    return -1;
}
// Fail the first gFailures calls with gFailWith, then do the real call.
int gFailures = 0;
// Counts down the failures still due and reports whether this call is one of them, with errno
// already set for the caller to find.
bool failsNow()
{
    if (gFailures <= 0)
        return false;
    --gFailures;
    errno = gFailWith;
    return true;
}
ssize_t thenWrite(int fd, const void* data, size_t size)
{
    return failsNow() ? -1 : ::write(fd, data, size);
}
int thenFsync(int fd)
{
    return failsNow() ? -1 : ::fsync(fd);
}
int thenFchmod(int fd, mode_t mode)
{
    return failsNow() ? -1 : ::fchmod(fd, mode);
}
int thenFchown(int fd, uid_t owner, gid_t group)
{
    return failsNow() ? -1 : ::fchown(fd, owner, group);
}

// SIGKILL cannot be caught, so no destructor or cleanup code runs, much as in a power cut seen
// from the process. The return only satisfies the signature.
ssize_t writeThenDie(int fd, const void* data, size_t size)
{
    // Whatever half of it went out, the process dies here.
    [[maybe_unused]] const ssize_t half = ::write(fd, data, size / 2);
    ::raise(SIGKILL);
    return -1;
}
// Takes the place of the beforeRename hook, where the temporary is written but the book's name
// does not yet lead to it.
void dieNow()
{
    ::raise(SIGKILL);
}

// The system's calls but one.
template <typename Call>
SaveCalls replacing(Call SaveCalls::*call, Call by)
{
    // Starting from the system's table keeps the other calls real, so a test sees the effect of
    // one replacement alone.
    SaveCalls calls = systemSaveCalls();
    calls.*call = by;
    return calls;
}

// The old book alone in a folder, with the mode given and, where the test runs as root,
// the owner and group 4242 and 4343.
struct OldBook {
    // The order of these members matters: path is built from dir, and native from path. The folder
    // and its contents go when the object does.
    QTemporaryDir dir;
    QString path = dir.filePath(u"book.fln"_s);
    QByteArray native = QFile::encodeName(path);

    OldBook(mode_t mode, bool withOwner)
    {
        writeBytes(path, kOld);
        // The mode is set explicitly after the file is written, so the process's umask has no
        // influence on it.
        EXPECT_EQ(::chmod(native.constData(), mode), 0);
        if (withOwner && geteuid() == 0) {
            EXPECT_EQ(::chown(native.constData(), 4242, 4343), 0);
        }
    }

    // Looks the file up by path, so after a save it describes whatever file now bears the name.
    struct stat status() const
    {
        struct stat st {};
        EXPECT_EQ(::stat(native.constData(), &st), 0);
        return st;
    }
};

// Whether the file system of folder makes anonymous temporaries; elsewhere a save
// falls back to a named one.
bool makesAnonymousFiles(const QString& folder)
{
    // O_TMPFILE creates a file without a name in the folder, so closing it is enough to make it
    // vanish.
    const int fd = ::open(QFile::encodeName(folder).constData(), O_TMPFILE | O_WRONLY, 0600);
    if (fd < 0)
        return false;
    ::close(fd);
    return true;
}

const char* kindOf(bool anonymous)
{
    return anonymous ? "anonymous temporary" : "named temporary";
}

// Runs save in a child process and returns how it ended.
int inChild(const std::function<void()>& save)
{
    // The fork gives the child its own copy of the call table and the globals, so a test may
    // change them there without restoring anything.
    const pid_t child = fork();
    if (child == 0) {
        save();
        // A child that survives leaves by _exit, which skips exit handlers and static destructors
        // and keeps it from running the remaining tests a second time.
        _exit(0);
    }
    int status = 0;
    // The raw wait status is returned; callers read it with WIFSIGNALED and WTERMSIG.
    waitpid(child, &status, 0);
    return status;
}

}  // namespace

TEST(AtomicSave, AFullDiskFailsWithTheSystemsReasonAndKeepsTheBook)
{
    test::SmallTmpfs disk;
    if (!disk.mounted())
        GTEST_SKIP() << disk.why();
    const QString book = disk.filePath(u"book.fln"_s);
    const QByteArray original = readBytes(test::fixturePath("example.fln"));
    writeBytes(book, original);
    // The disk is filled after the book is in place, so the book is intact and there is no room
    // for a second copy.
    ASSERT_TRUE(disk.fill());

    for (const bool anonymous : {true, false}) {
        SCOPED_TRACE(kindOf(anonymous));
        // The calls stay the system's own here; the error comes from the file system and only the
        // kind of temporary is chosen.
        WithCalls calls(systemSaveCalls(), anonymous);
        docstore s;
        ASSERT_TRUE(readBook(book, s).ok);
        const BookResult r = writeBook(book, s);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason, reasonFor(ENOSPC));
        EXPECT_EQ(readBytes(book), original);
        // The listing is exact, so a temporary left on the full disk would fail the test.
        EXPECT_EQ(entries(disk.filePath(u"."_s)), (QStringList{u"book.fln"_s, u"filler"_s}));
    }
}

TEST(AtomicSave, AnyFailingWriteFlushOrCloseKeepsTheOldFileAndLeavesNothing)
{
    struct Case {
        const char* what;
        SaveCalls calls;
        // Used only by the failing write. With 2, two writes go through at half length and the
        // third fails, which leaves a partly written temporary to clean up.
        int calls_before_failure;
        int error;
    };
    const SaveCalls writeFails = replacing(&SaveCalls::write, failingWrite);
    const SaveCalls fsyncFails = replacing(&SaveCalls::fsync, failingFsync);
    const SaveCalls closeFails = replacing(&SaveCalls::close, failingClose);
    const Case cases[] = {
        {"first write: no space", writeFails, 0, ENOSPC},
        {"a later write: no space", writeFails, 2, ENOSPC},
        {"a write: quota", writeFails, 1, EDQUOT},
        {"flush: I/O error", fsyncFails, 0, EIO},
        {"flush: no space", fsyncFails, 0, ENOSPC},
        {"close: I/O error", closeFails, 0, EIO},
    };
    for (const bool anonymous : {true, false}) {
        for (const bool existing : {true, false}) {
            for (const Case& c : cases) {
                SCOPED_TRACE(std::string(c.what) + ", " + kindOf(anonymous)
                             + (existing ? ", over a file" : ", new file"));
                QTemporaryDir dir;
                const QString path = dir.filePath(u"book.fln"_s);
                if (existing)
                    writeBytes(path, kOld);
                WithCalls with(c.calls, anonymous);
                gFailWith = c.error;
                gCallsBeforeFailure = c.calls_before_failure;

                const BookResult r = writeBook(path, newBook());
                EXPECT_FALSE(r.ok);
                EXPECT_EQ(r.reason, reasonFor(c.error));
                // errno can be overwritten by clean-up calls before it is turned into text; a
                // reason that reads like success would be the sign of that.
                EXPECT_NE(r.reason, reasonFor(0));
                // Without an old book, a failed save must not leave an empty or partial file under
                // the book's name either.
                EXPECT_EQ(QFile::exists(path), existing);
                if (existing) {
                    EXPECT_EQ(readBytes(path), kOld);
                }
                EXPECT_EQ(entries(dir.path()),
                          existing ? QStringList{u"book.fln"_s} : QStringList{});
            }
        }
    }
}

// A save puts a new file in the old one's place, so mode and owner would be those of a fresh file
// unless they were copied over. The modes include one without write permission, which a root
// process can still replace.
TEST(AtomicSave, ASaveReplacesTheContentOnlyKeepingModeAndOwner)
{
    const mode_t modes[] = {0644, 0600, 0640, 0755, 0604, 0444};
    const bool root = geteuid() == 0;
    for (const bool anonymous : {true, false}) {
        for (const mode_t mode : modes) {
            // The mode is printed in decimal here, so 0644 appears as 420.
            SCOPED_TRACE(std::string(kindOf(anonymous)) + ", mode " + std::to_string(mode));
            WithCalls calls(systemSaveCalls(), anonymous);
            const OldBook old(mode, true);
            const QString& path = old.path;

            const BookResult r = writeBook(path, newBook());
            const struct stat after = old.status();
            // The mask drops the file type bits from st_mode and keeps the permission bits along
            // with setuid, setgid and sticky.
            EXPECT_EQ(after.st_mode & 07777, mode);
            // Renaming over a file needs write permission on the folder, not on the file. A
            // read-only book would be replaced without complaint if the save did not check for it.
            if (!root && !(mode & S_IWUSR)) {
                // A file its owner made read-only stays as it is.
                EXPECT_FALSE(r.ok);
                EXPECT_EQ(r.reason, reasonFor(EACCES));
                EXPECT_EQ(readBytes(path), kOld);
                continue;
            }
            ASSERT_TRUE(r.ok) << r.reason;
            EXPECT_EQ(readBytes(path), newBookBytes());
            if (root) {
                EXPECT_EQ(after.st_uid, 4242u);
                EXPECT_EQ(after.st_gid, 4343u);
            }
        }
    }
    // The mode checks have already run by this point; the skip only records that ownership went
    // untested.
    if (!root)
        GTEST_SKIP() << "the owner and group part needs root";
}

// Some file systems cannot store a mode or an owner, and refusing to save there would make them
// unusable. Errors that say so are therefore tolerated, while errors such as EIO, EROFS or ENOSPC
// point to real trouble and stop the save before the book is replaced.
TEST(AtomicSave, AFileSystemKeepingNoModeOrOwnerSavesAndAnyOtherFailureKeepsTheBook)
{
    const SaveCalls modeFails = replacing(&SaveCalls::fchmod, thenFchmod);
    const SaveCalls ownerFails = replacing(&SaveCalls::fchown, thenFchown);
    const struct {
        const char* what;
        SaveCalls calls;
        int error;
        // Whether the save is expected to succeed despite the error.
        bool saves;
    } cases[] = {
        {"mode: not implemented (FAT through FUSE)", modeFails, ENOSYS, true},
        {"mode: not supported", modeFails, EOPNOTSUPP, true},
        {"mode: not permitted", modeFails, EPERM, true},
        {"mode: invalid", modeFails, EINVAL, true},
        {"mode: I/O error", modeFails, EIO, false},
        {"mode: read-only file system", modeFails, EROFS, false},
        {"owner: not implemented", ownerFails, ENOSYS, true},
        {"owner: not permitted", ownerFails, EPERM, true},
        {"owner: invalid", ownerFails, EINVAL, true},
        {"owner: I/O error", ownerFails, EIO, false},
        {"owner: no space", ownerFails, ENOSPC, false},
    };
    for (const bool anonymous : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + kindOf(anonymous));
            const OldBook old(0640, false);
            const QString& path = old.path;
            WithCalls with(c.calls, anonymous);
            gFailWith = c.error;
            // A large count makes repeated attempts fail too; with a count of 1 a second call
            // would succeed and hide how the error is treated.
            gFailures = 1000;

            const BookResult r = writeBook(path, newBook());
            // Cleared at once so that the leftover count does not reach later cases or tests.
            gFailures = 0;
            EXPECT_EQ(r.ok, c.saves) << r.reason;
            if (c.saves) {
                EXPECT_EQ(readBytes(path), newBookBytes());
            } else {
                EXPECT_EQ(r.reason, reasonFor(c.error));
                EXPECT_EQ(readBytes(path), kOld);
                EXPECT_EQ(old.status().st_mode & 07777, 0640u);
            }
            // Holds for both outcomes: whether the save succeeded or not, the book is the only
            // entry left.
            EXPECT_EQ(entries(old.dir.path()), QStringList{u"book.fln"_s});
        }
    }
}

// A signal can interrupt a system call with EINTR although nothing is wrong, so the save has to
// repeat the call. Treating EINTR like the tolerated errors above would lose the mode or the owner
// without notice.
TEST(AtomicSave, InterruptedCallsAreMadeAgainAndTheSaveKeepsModeAndOwner)
{
    const struct {
        const char* what;
        SaveCalls calls;
    } cases[] = {{"write", replacing(&SaveCalls::write, thenWrite)},
                 {"fsync", replacing(&SaveCalls::fsync, thenFsync)},
                 {"fchmod", replacing(&SaveCalls::fchmod, thenFchmod)},
                 {"fchown", replacing(&SaveCalls::fchown, thenFchown)}};
    const bool root = geteuid() == 0;
    for (const bool anonymous : {true, false}) {
        for (const auto& c : cases) {
            SCOPED_TRACE(std::string(c.what) + ", " + kindOf(anonymous));
            const OldBook old(0604, true);
            const QString& path = old.path;
            WithCalls with(c.calls, anonymous);
            gFailWith = EINTR;
            // The first three calls are interrupted and the fourth is the real one, so repeating
            // just once is not enough.
            gFailures = 3;

            const BookResult r = writeBook(path, newBook());
            // The count reaches zero only if the replaced call was made at least three times,
            // which proves that the case exercised it.
            EXPECT_EQ(gFailures, 0) << "the call was not made";
            gFailures = 0;
            ASSERT_TRUE(r.ok) << r.reason;
            EXPECT_EQ(readBytes(path), newBookBytes());
            const struct stat after = old.status();
            EXPECT_EQ(after.st_mode & 07777, 0604u);
            if (root) {
                EXPECT_EQ(after.st_uid, 4242u);
                EXPECT_EQ(after.st_gid, 4343u);
            }
        }
    }
}

TEST(AtomicSave, ANewFileGetsTheUsualModeAndALinkStaysALink)
{
    QTemporaryDir dir;
    // The umask is fixed so that the expected mode is known: 0666 without the bits of 022 is 0644.
    const mode_t mask = ::umask(022);
    const QString path = dir.filePath(u"new.fln"_s);
    ASSERT_TRUE(writeBook(path, newBook()).ok);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(path).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 07777, 0644u);
    ::umask(mask);

    const QString target = dir.filePath(u"real.fln"_s);
    const QString link = dir.filePath(u"link.fln"_s);
    writeBytes(target, kOld);
    // Renaming a temporary over the link's own name would turn the link into a plain file and
    // leave the target old. The save has to resolve the link first and replace the target.
    ASSERT_TRUE(QFile::link(target, link));
    ASSERT_TRUE(writeBook(link, newBook()).ok);
    EXPECT_TRUE(QFileInfo(link).isSymLink());
    EXPECT_EQ(readBytes(target), newBookBytes());
}

TEST(AtomicSave, NoFolderAFolderOrANonFileIsRefusedWithAReason)
{
    QTemporaryDir dir;
    QDir(dir.path()).mkdir(u"folder.fln"_s);
    const QString fifo = dir.filePath(u"pipe.fln"_s);
    // Opening a pipe for writing normally waits for a reader, and replacing it would destroy it,
    // so a save must turn it down.
    ASSERT_EQ(mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const struct {
        QString path;
        // The first two reasons are the system's own texts; the pipe has no matching error number
        // and gets a message of the program's.
        std::string reason;
    } cases[] = {
        {dir.filePath(u"no/such/book.fln"_s), reasonFor(ENOENT)},
        {dir.filePath(u"folder.fln"_s), reasonFor(EISDIR)},
        {fifo, "普通のファイルではありません"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.path.toStdString());
        const BookResult r = writeBook(c.path, newBook());
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.reason, c.reason);
    }
    // The refusals leave the folder and the pipe in place and add no temporary.
    EXPECT_EQ(entries(dir.path()), (QStringList{u"folder.fln"_s, u"pipe.fln"_s}));
}

// Covers both kinds of temporary, because an anonymous file cannot be linked in over an existing
// book. It first needs a name of its own and is then renamed, so a kill just before the rename
// leaves a named file either way.
TEST(AtomicSave, AKillAtTheRenameLeavesTheBookAndOneHiddenRecognisableTemporary)
{
    for (const bool anonymous : {true, false}) {
        SCOPED_TRACE(kindOf(anonymous));
        QTemporaryDir dir;
        const QString path = dir.filePath(u"book.fln"_s);
        writeBytes(path, kOld);
        const int status = inChild([&] {
            setSaveCalls(ofKind(replacing(&SaveCalls::beforeRename, dieNow), anonymous));
            writeBook(path, newBook());
        });
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL);
        EXPECT_EQ(readBytes(path), kOld);

        const QStringList left = entries(dir.path());
        ASSERT_EQ(left.size(), 2) << left.join(u' ').toStdString();
        // Entries are sorted by name, and the leading dot puts the temporary before the book.
        const QString& leftover = left.front();
        EXPECT_TRUE(leftover.startsWith(u".book.fln.redadar-save-"_s)) << leftover.toStdString();
        EXPECT_EQ(QString::fromStdString(temporaryPrefix(path.toStdString())),
                  dir.filePath(u".book.fln.redadar-save-"_s));
        // By the time of the rename the temporary already holds the complete new book.
        EXPECT_EQ(readBytes(dir.filePath(leftover)), newBookBytes());

        // Fresh, it may still be a running save's; once idle it is known stale.
        EXPECT_EQ(removeStaleTemporaries(path.toStdString()), 0);
        EXPECT_EQ(entries(dir.path()).size(), 2);
        const QByteArray native = QFile::encodeName(dir.filePath(leftover));
        // The first entry leaves the access time alone and the second moves the modification time
        // back by 600 seconds, which makes the file look idle without waiting.
        const timespec old[2] = {{0, UTIME_OMIT}, {std::time(nullptr) - 600, 0}};
        ASSERT_EQ(::utimensat(AT_FDCWD, native.constData(), old, 0), 0);
        // An ordinary save also clears stale temporaries of the same book, so leftovers do not
        // pile up.
        ASSERT_TRUE(writeBook(path, newBook()).ok);
        EXPECT_EQ(entries(dir.path()), QStringList{u"book.fln"_s});
    }
}

// With no old book to replace, an anonymous temporary can be linked directly under the book's
// name. There is no moment with a second name, so a kill just before that leaves the folder empty.
TEST(AtomicSave, ANewBookKilledBeforeItIsLinkedInLeavesNothing)
{
    QTemporaryDir dir;
    if (!makesAnonymousFiles(dir.path()))
        GTEST_SKIP() << "the temporary folder's file system makes no anonymous files";
    const QString path = dir.filePath(u"book.fln"_s);
    const int status = inChild([&] {
        setSaveCalls(ofKind(replacing(&SaveCalls::beforeRename, dieNow), true));
        writeBook(path, newBook());
    });
    ASSERT_TRUE(WIFSIGNALED(status));
    EXPECT_EQ(entries(dir.path()), QStringList{});
}

TEST(AtomicSave, AKillWhileWritingLeavesNothingWhereTemporariesAreAnonymous)
{
    for (const bool existing : {true, false}) {
        for (const bool anonymous : {true, false}) {
            SCOPED_TRACE(std::string(kindOf(anonymous)) + (existing ? ", over a file" : ", new"));
            QTemporaryDir dir;
            const QString path = dir.filePath(u"book.fln"_s);
            if (existing)
                writeBytes(path, kOld);
            const int status = inChild([&] {
                setSaveCalls(ofKind(replacing(&SaveCalls::write, writeThenDie), anonymous));
                writeBook(path, newBook());
            });
            ASSERT_TRUE(WIFSIGNALED(status));
            QStringList expected = existing ? QStringList{u"book.fln"_s} : QStringList{};
            QStringList left = entries(dir.path());
            // Where the file system has no anonymous files, a save that asks for one falls back to
            // a named one, so the expectation depends on the folder as well as on the flag.
            if (!anonymous || !makesAnonymousFiles(dir.path())) {
                // A named temporary cannot vanish with its writer, but it tells what it is.
                ASSERT_EQ(left.size(), expected.size() + 1);
                // Taking the temporary out of the list leaves exactly what should be there, which
                // is then compared as in the anonymous case.
                EXPECT_TRUE(left.takeFirst().startsWith(u".book.fln.redadar-save-"_s));
            }
            EXPECT_EQ(left, expected);
            if (existing) {
                EXPECT_EQ(readBytes(path), kOld);
            }
        }
    }
}

// Removing a wrong file would destroy someone's data or a save in progress, so each name kept here
// misses the conditions in a different way, and a single file meets them all.
TEST(AtomicSave, OnlyOurIdleUnlockedTemporariesCountAsStale)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(u"book.fln"_s);
    writeBytes(path, kOld);
    const QString prefix = u".book.fln.redadar-save-"_s;
    // In order: locked by a running save, suffix too long, punctuation in the suffix, another
    // book's temporary, a folder, a symbolic link, and a name without the leading dot.
    const QStringList kept = {prefix + u"busy01"_s,
                              prefix + u"toolong1"_s,
                              prefix + u"ab-cd!"_s,
                              u".other.fln.redadar-save-abcdef"_s,
                              prefix + u"folder"_s,
                              prefix + u"linked"_s,
                              u"book.fln.redadar-save-abcdef"_s};
    // The folder and the link cannot be made by writing bytes and are created separately below.
    for (const QString& name : kept)
        if (!name.endsWith(u"folder"_s) && !name.endsWith(u"linked"_s))
            writeBytes(dir.filePath(name), "x");
    QDir(dir.path()).mkdir(prefix + u"folder"_s);
    writeBytes(dir.filePath(u"elsewhere"_s), "x");
    ASSERT_TRUE(QFile::link(dir.filePath(u"elsewhere"_s), dir.filePath(prefix + u"linked"_s)));
    // The one file that qualifies: this book's prefix, six letters or digits, a plain file and no
    // lock.
    writeBytes(dir.filePath(prefix + u"stale1"_s), "x");

    // A save still running holds a lock on its temporary.
    const int busy =
        ::open(QFile::encodeName(dir.filePath(prefix + u"busy01"_s)).constData(), O_RDONLY);
    ASSERT_GE(busy, 0);
    // A flock lock belongs to the open file description, so it also blocks another descriptor
    // opened within this same process. No second process is needed to play the running save.
    ASSERT_EQ(::flock(busy, LOCK_EX), 0);

    // An idle time of 0 takes age out of the question, so the files that remain were spared for
    // their name, type or lock. The result is the number of files removed.
    EXPECT_EQ(removeStaleTemporaries(path.toStdString(), 0), 1);
    ::close(busy);
    QStringList expected = kept;
    // The link's target has to survive too, which shows that the clean-up did not follow the link.
    expected << u"book.fln"_s << u"elsewhere"_s;
    // Sorted because entries returns the folder's contents by name.
    expected.sort();
    EXPECT_EQ(entries(dir.path()), expected);
}
