// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// The program started under an address-space limit too small for its window: it says the
// shortage and ends with 1, never with a signal or a wait.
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

// The platform the test was given (the X display under xvfb-run), else none.
QProcessEnvironment platform()
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!environment.contains(u"QT_QPA_PLATFORM"_s))
        environment.insert(u"QT_QPA_PLATFORM"_s, u"offscreen"_s);
    return environment;
}

// The smallest limit, to a megabyte, at which the program answers --version as it does
// without one: below it not even its libraries map, and nothing of its own runs.
int leastLimitOfTheVersion()
{
    const ProcessRun full =
        runProcess(QStringLiteral(REDADAR_PATH), {u"--version"_s}, platform());
    const auto same = [&](int megabytes) {
        const ProcessRun run =
            runProcess(u"prlimit"_s, underLimit(megabytes, {u"--version"_s}), platform());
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

// Within 24 MB above what the program needs to start at all, there is not the room its
// window's fonts take (32 MB), and the toolkit's own start survives a shortage no better:
// each start ends at once with the shortage said and 1, never with a signal or a wait.
TEST(StartShortage, TooLittleRoomForTheWindowEndsInTheRefusal)
{
    if (sanitizedBuild())
        GTEST_SKIP() << "a sanitizer's shadow memory cannot run under an address-space limit";
    if (QStandardPaths::findExecutable(u"prlimit"_s).isEmpty())
        GTEST_FAIL() << "prlimit (util-linux) is missing; scripts/setup installs it";
    const int base = leastLimitOfTheVersion();
    ASSERT_GT(base, 0);

    constexpr int kAtOnce = 8;
    for (int first = 1; first <= 24; first += kAtOnce) {
        std::vector<std::unique_ptr<QProcess>> starts;
        for (int above = first; above < first + kAtOnce; ++above) {
            starts.push_back(std::make_unique<QProcess>());
            starts.back()->setProcessEnvironment(platform());
            starts.back()->start(u"prlimit"_s,
                                 underLimit(base + above,
                                            {QStringLiteral(REDADAR_SAMPLES "/sample.fln")}));
        }
        for (std::size_t i = 0; i < starts.size(); ++i) {
            const int megabytes = base + first + int(i);
            SCOPED_TRACE(std::to_string(megabytes) + " MB (--version answers at "
                         + std::to_string(base) + ")");
            QProcess& process = *starts[i];
            const bool ended = process.waitForFinished(20000);
            if (!ended) {
                process.kill();
                process.waitForFinished();
            }
            const QString err = QString::fromUtf8(process.readAllStandardError());
            EXPECT_TRUE(ended) << "still running: " << err.toStdString();
            EXPECT_EQ(process.exitStatus(), QProcess::NormalExit) << err.toStdString();
            EXPECT_EQ(process.exitCode(), 1) << err.toStdString();
            EXPECT_TRUE(err.contains(u"redadar: メモリが足りません\n"_s)) << err.toStdString();
        }
    }
}

}  // namespace
}  // namespace redadar::test
