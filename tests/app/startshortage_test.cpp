// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The program started under an address-space limit too small for its window: it says the
// shortage and ends with 1, never with a signal.
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "tests/support/addresslimit.h"
#include "tests/support/process.h"

using namespace Qt::Literals::StringLiterals;

namespace redadar::test {
namespace {

QStringList underLimit(int megabytes, const QStringList& arguments)
{
    return QStringList{u"--as=%1"_s.arg(qint64(megabytes) << 20), QStringLiteral(REDADAR_PATH)}
        + arguments;
}

QProcessEnvironment offscreen()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    return environment;
}

// The smallest limit, to a megabyte, at which the program answers --version as it does
// without one: below it not even its libraries map, and nothing of its own runs.
int leastLimitOfTheVersion()
{
    const ProcessRun full =
        runProcess(QStringLiteral(REDADAR_PATH), {u"--version"_s}, offscreen());
    const auto same = [&](int megabytes) {
        const ProcessRun run =
            runProcess(u"prlimit"_s, underLimit(megabytes, {u"--version"_s}), offscreen());
        return run.exitCode == full.exitCode && run.out == full.out;
    };
    int low = 8;
    int high = 4096;
    if (full.exitCode != 0 || !same(high))
        return -1;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (same(middle) ? high : low) = middle;
    }
    return high;
}

// Just above what the program needs to start at all, its window has not the room its
// fonts take: each start ends with the shortage said and 1, or the window is up.
TEST(StartShortage, TooLittleRoomForTheWindowEndsInTheRefusalNeverASignal)
{
    if (sanitizedBuild())
        GTEST_SKIP() << "a sanitizer's shadow memory cannot run under an address-space limit";
    if (QStandardPaths::findExecutable(u"prlimit"_s).isEmpty())
        GTEST_FAIL() << "prlimit (util-linux) is missing; scripts/setup installs it";
    const int base = leastLimitOfTheVersion();
    ASSERT_GT(base, 0);

    struct Start {
        int megabytes;
        std::unique_ptr<QProcess> process;
    };
    std::vector<Start> starts;
    for (const int above : {2, 6, 10, 14}) {
        Start start{base + above, std::make_unique<QProcess>()};
        start.process->setProcessEnvironment(offscreen());
        start.process->start(u"prlimit"_s, underLimit(start.megabytes, {QStringLiteral(
                                                          REDADAR_SAMPLES "/sample.fln")}));
        starts.push_back(std::move(start));
    }
    int refused = 0;
    for (Start& start : starts) {
        SCOPED_TRACE(std::to_string(start.megabytes) + " MB (--version answers at "
                     + std::to_string(base) + ")");
        QProcess& process = *start.process;
        if (!process.waitForFinished(5000)) {
            process.kill();  // the window is up
            process.waitForFinished();
            continue;
        }
        const QString err = QString::fromUtf8(process.readAllStandardError());
        ASSERT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
        EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
        EXPECT_TRUE(err.contains(u"redadar: メモリが足りません\n"_s)) << err.toStdString();
        ++refused;
    }
    EXPECT_GT(refused, 0);
}

}  // namespace
}  // namespace redadar::test
