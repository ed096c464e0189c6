// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Thumbnails as a file manager gets them: through the real thumbnailing service on a
// session bus of the test's own, which finds fln by the installed thumbnailer entry.
#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QDBusReply>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QProcess>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>
#include <QTimer>
#include <QUrl>

#include <poll.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cmath>

#include "runfln.h"
#include "tests/support/imagecheck.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;

namespace {

const QString kService = QStringLiteral("org.freedesktop.thumbnails.Thumbnailer1");
const QString kPath = QStringLiteral("/org/freedesktop/thumbnails/Thumbnailer1");

// What the service said about the requests, by handle.
class Replies : public QObject {
    Q_OBJECT
public:
    QSet<uint> finished;
    QMap<uint, QStringList> ready;
    QStringList errors;

public slots:
    void onReady(uint handle, const QStringList& uris) { ready[handle] += uris; }
    void onFinished(uint handle) { finished.insert(handle); }
    void onError(uint handle, const QStringList& uris, int code, const QString& message)
    {
        errors += QString::number(handle) + u": "_s + uris.join(u' ') + u": "_s
            + QString::number(code) + u" "_s + message;
    }
};

// The book type as the installed type definition names it.
QString bookType()
{
    const QByteArray xml = readBytes(QStringLiteral(MIME_FILE));
    const auto match = QRegularExpression(QStringLiteral("<mime-type type=\"([^\"]+)\""))
                           .match(QString::fromUtf8(xml));
    return match.captured(1);
}

// The names of a thumbnail in the cache: the MD5 of its URI, in hexadecimal.
QString cacheName(const QString& uri)
{
    return QString::fromLatin1(
               QCryptographicHash::hash(uri.toUtf8(), QCryptographicHash::Md5).toHex())
        + u".png"_s;
}

class Session {
public:
    QTemporaryDir root;
    QProcessEnvironment environment;
    QProcess daemon;
    QString address;

    QString path(const QString& name) const { return root.filePath(name); }

    // A home, data, cache, configuration, runtime and temporary folder of the test's
    // own, the thumbnailer entry and the book type installed in it, and fln on the PATH.
    bool prepare()
    {
        for (const char* folder : {"home", "data/thumbnailers", "data/mime/packages", "cache",
                                   "config", "run", "tmp", "bin"})
            if (!QDir(root.path()).mkpath(QString::fromLatin1(folder)))
                return false;
        ::chmod(qPrintable(path(u"run"_s)), 0700);
        if (!QFile::copy(QStringLiteral(THUMBNAILER_FILE),
                         path(u"data/thumbnailers/org.redadar.Doravi.thumbnailer"_s))
            || !QFile::copy(QStringLiteral(MIME_FILE),
                            path(u"data/mime/packages/org.redadar.Doravi.xml"_s))
            || !QFile::link(QStringLiteral(FLN_PATH), path(u"bin/fln"_s)))
            return false;
        if (runProcess(QStringLiteral("update-mime-database"), {path(u"data/mime"_s)}).exitCode
            != 0)
            return false;

        environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DBUS_SESSION_BUS_ADDRESS", "DISPLAY", "WAYLAND_DISPLAY"})
            environment.remove(QString::fromLatin1(name));
        environment.insert(u"HOME"_s, path(u"home"_s));
        environment.insert(u"XDG_DATA_HOME"_s, path(u"data"_s));
        environment.insert(u"XDG_CACHE_HOME"_s, path(u"cache"_s));
        environment.insert(u"XDG_CONFIG_HOME"_s, path(u"config"_s));
        environment.insert(u"XDG_RUNTIME_DIR"_s, path(u"run"_s));
        environment.insert(u"TMPDIR"_s, path(u"tmp"_s));
        environment.insert(u"PATH"_s, path(u"bin"_s) + u':' + environment.value(u"PATH"_s));
        return true;
    }

    // The bus, with the service started on demand by it, as a desktop session has it.
    bool startBus()
    {
        daemon.setProcessEnvironment(environment);
        daemon.start(QStringLiteral(DBUS_DAEMON),
                     {u"--session"_s, u"--nofork"_s, u"--nopidfile"_s, u"--print-address=1"_s});
        if (!daemon.waitForStarted(10000))
            return false;
        QElapsedTimer waited;
        waited.start();
        while (!daemon.canReadLine() && waited.elapsed() < 10000)
            daemon.waitForReadyRead(500);
        address = QString::fromUtf8(daemon.readLine()).trimmed();
        return !address.isEmpty();
    }

    ~Session()
    {
        if (daemon.state() != QProcess::NotRunning) {
            daemon.terminate();
            if (!daemon.waitForFinished(5000)) {
                daemon.kill();
                daemon.waitForFinished();
            }
        }
    }
};

}  // namespace

TEST(FlnTumbler, TheServiceMakesNormalAndLargeThumbnailsWithFln)
{
    Session session;
    ASSERT_TRUE(session.root.isValid());
    ASSERT_TRUE(session.prepare());
    const QString type = bookType();
    ASSERT_FALSE(type.isEmpty());
    // A name as people give them, which the URI has to escape.
    const QString book = session.path(u"home/朝顔の 本.fln"_s);
    ASSERT_TRUE(QFile::copy(samplePath("sample.fln"), book));
    const QString uri = QString::fromLatin1(QUrl::fromLocalFile(book).toEncoded());

    ASSERT_TRUE(session.startBus()) << "no session bus from " DBUS_DAEMON;
    QDBusConnection bus = QDBusConnection::connectToBus(session.address, u"tumbler-test"_s);
    ASSERT_TRUE(bus.isConnected()) << bus.lastError().message().toStdString();
    Replies replies;
    const QString interface = kService;
    ASSERT_TRUE(bus.connect(kService, kPath, interface, u"Ready"_s, &replies,
                            SLOT(onReady(uint, QStringList))));
    ASSERT_TRUE(
        bus.connect(kService, kPath, interface, u"Finished"_s, &replies, SLOT(onFinished(uint))));
    ASSERT_TRUE(bus.connect(kService, kPath, interface, u"Error"_s, &replies,
                            SLOT(onError(uint, QStringList, int, QString))));

    // One flavour after the other, as a file manager asks: the service drops a request
    // for a file it is still working on.
    QMap<QString, uint> handles;
    // The service's process by a descriptor of its own, taken while it serves: its number
    // alone could be another process's by the time it is signalled, on a machine that
    // starts processes by the thousand.
    int serviceProcess = -1;
    for (const QString& flavor : {u"normal"_s, u"large"_s}) {
        QDBusMessage queue = QDBusMessage::createMethodCall(kService, kPath, interface, u"Queue"_s);
        queue << QStringList{uri} << QStringList{type} << flavor << QStringLiteral("default")
              << uint(0);
        const QDBusReply<uint> handle = bus.call(queue, QDBus::Block, 60000);
        ASSERT_TRUE(handle.isValid()) << handle.error().message().toStdString()
                                      << " (is tumbler installed? scripts/setup installs it)";
        handles[flavor] = handle.value();
        if (const QDBusReply<uint> pid = bus.interface()->servicePid(kService);
            pid.isValid() && serviceProcess < 0)
            serviceProcess = int(::syscall(SYS_pidfd_open, pid_t(pid.value()), 0));

        QElapsedTimer waited;
        waited.start();
        while (!replies.finished.contains(handle.value()) && waited.elapsed() < 60000) {
            QEventLoop loop;
            QTimer::singleShot(100, &loop, &QEventLoop::quit);
            loop.exec();
        }
    }
    EXPECT_TRUE(replies.errors.isEmpty()) << replies.errors.join(u'\n').toStdString();

    struct stat bookStatus {};
    ASSERT_EQ(::stat(qPrintable(book), &bookStatus), 0);
    const int sides[] = {128, 256};
    int k = 0;
    for (const QString& flavor : {u"normal"_s, u"large"_s}) {
        SCOPED_TRACE(flavor.toStdString());
        const int side = sides[k++];
        EXPECT_TRUE(replies.finished.contains(handles[flavor]));
        EXPECT_EQ(replies.ready.value(handles[flavor]), QStringList{uri});
        const QString file = session.path(u"cache/thumbnails/"_s + flavor + u'/' + cacheName(uri));
        const QImage thumbnail(file);
        ASSERT_FALSE(thumbnail.isNull()) << file.toStdString();
        EXPECT_EQ(thumbnail.text(u"Thumb::URI"_s), uri);
        bool ok = false;
        const double mtime = thumbnail.text(u"Thumb::MTime"_s).toDouble(&ok);
        EXPECT_TRUE(ok) << thumbnail.text(u"Thumb::MTime"_s).toStdString();
        EXPECT_EQ(qint64(std::floor(mtime)), qint64(bookStatus.st_mtime));
        EXPECT_EQ(std::max(thumbnail.width(), thumbnail.height()), side);

        // The picture is fln's own thumbnail at that size, as it makes it directly.
        const QString direct = session.path(u"direct.png"_s);
        QFile::remove(direct);
        const FlnRun run =
            runFln({u"thumbnail"_s, book, direct, u"--size"_s, QString::number(side)});
        ASSERT_EQ(run.exitCode, 0) << run.err.toStdString();
        const QImage expected = QImage(direct).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(thumbnail.size(), expected.size());
        EXPECT_LT(meanDifference(thumbnail, expected), 1.0);
    }
    // Neither the service's temporaries nor anything of fln's stay behind.
    EXPECT_EQ(QDir(session.path(u"tmp"_s))
                  .entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System),
              QStringList());

    bus.disconnectFromBus(u"tumbler-test"_s);
    session.daemon.terminate();
    session.daemon.waitForFinished(5000);
    // The service ends with its bus; one that does not is ended here.
    if (serviceProcess >= 0) {
        pollfd ended{serviceProcess, POLLIN, 0};
        if (::poll(&ended, 1, 10000) == 0)
            ::syscall(SYS_pidfd_send_signal, serviceProcess, SIGKILL, nullptr, 0);
        ::close(serviceProcess);
    }
}

#include "tumbler_test.moc"
