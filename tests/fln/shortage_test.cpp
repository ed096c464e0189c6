// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTemporaryDir>

#include "runfln.h"
#include "tests/support/addresslimit.h"

using namespace Qt::Literals::StringLiterals;

using namespace redadar::test;

namespace {

constexpr char kShortage[] = "メモリが足りません";

// The sample book with its pictures, its index grown by text runs to a few megabytes,
// so that reading, laying out and writing it need far more than fln's own start.
class LargeBook {
public:
    LargeBook()
    {
        QByteArray book = readBytes(samplePath("sample.fln"));
        QByteArray filler;
        for (int i = 0; i < 400; ++i)
            filler += "<font color=\"#000000\" size=\"12\">\r\n" + QByteArray(12000, 'a' + i % 26)
                + "\r\n</font>\r\n";
        book.replace("</index>", filler + "</index>");
        path_ = dir_.filePath(u"large.fln"_s);
        QFile out(path_);
        out.open(QIODevice::WriteOnly);
        out.write(book);
        for (const char* picture : {"garden.bmp", "snow.bmp"})
            QFile::copy(samplePath(picture), dir_.filePath(QLatin1String(picture)));
    }
    QString path() const { return path_; }
    QString output(const QString& name) const { return dir_.filePath(name); }

private:
    QTemporaryDir dir_;
    QString path_;
};

struct Subcommand {
    const char* name;
    QStringList (*args)(const LargeBook& book);
};

// fln under an address-space limit of megabytes, in a child process of prlimit.
FlnRun underLimit(int megabytes, const QStringList& args)
{
    FlnRun run;
    static_cast<ProcessRun&>(run) =
        runProcess(QStringLiteral("prlimit"),
                   QStringList{QStringLiteral("--as=%1").arg(qint64(megabytes) << 20),
                               QStringLiteral(FLN_PATH)}
                       + args);
    return run;
}

// The whole outcome of a run: its exit code and what it printed.
bool sameOutcome(const FlnRun& a, const FlnRun& b)
{
    return a.exitCode == b.exitCode && a.out == b.out;
}

// The smallest limit, to a megabyte, at which args give the outcome they give without one.
int leastLimit(const QStringList& args, const FlnRun& full)
{
    int low = 8;  // fails: not even the libraries map
    int high = 4096;
    if (!sameOutcome(underLimit(high, args), full))
        return -1;
    while (high - low > 1) {
        const int middle = (low + high) / 2;
        (sameOutcome(underLimit(middle, args), full) ? high : low) = middle;
    }
    return high;
}

void PrintTo(const Subcommand& s, std::ostream* out)
{
    *out << s.name;
}

class Shortage : public testing::TestWithParam<Subcommand> {};

}  // namespace

// Between the limit at which fln starts at all and the one at which the subcommand has
// all it needs, every run gives the outcome it gives without a limit, or exit 1 with the
// shortage named; never a signal (an abort from std::bad_alloc or from a thread that
// cannot be started).
TEST_P(Shortage, EveryLimitBelowTheNeedEndsInTheRefusalNeverASignal)
{
    if (sanitizedBuild())
        GTEST_SKIP() << "a sanitizer's shadow memory cannot run under an address-space limit";
    if (QStandardPaths::findExecutable(u"prlimit"_s).isEmpty())
        GTEST_FAIL() << "prlimit (util-linux) is missing; scripts/setup installs it";
    const LargeBook book;
    const QStringList args = GetParam().args(book);
    const FlnRun full = runFln(args);
    ASSERT_NE(full.exitCode, -1);
    const QStringList version{QStringLiteral("--version")};
    const int base = leastLimit(version, runFln(version));
    const int need = leastLimit(args, full);
    ASSERT_GT(base, 0);
    ASSERT_GT(need, base);

    constexpr int kSteps = 12;
    int refused = 0;
    for (int step = 0; step < kSteps; ++step) {
        const int limit = base + (need - base) * step / kSteps;
        SCOPED_TRACE(std::to_string(limit) + " MB (fln starts at " + std::to_string(base)
                     + ", needs " + std::to_string(need) + ")");
        const FlnRun run = underLimit(limit, args);
        ASSERT_NE(run.exitCode, -1) << "ended by a signal: " << run.err.toStdString();
        if (sameOutcome(run, full))
            continue;
        EXPECT_EQ(run.exitCode, 1) << run.err.toStdString();
        EXPECT_TRUE(QString::fromUtf8(run.err).contains(QString::fromUtf8(kShortage)))
            << run.err.toStdString();
        ++refused;
    }
    EXPECT_GT(refused, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Fln, Shortage,
    testing::Values(
        Subcommand{"segments",
                   [](const LargeBook& b) {
                       return QStringList{u"segments"_s, b.path()};
                   }},
        Subcommand{"page",
                   [](const LargeBook& b) {
                       return QStringList{u"page"_s, b.path()};
                   }},
        Subcommand{"layout",
                   [](const LargeBook& b) {
                       return QStringList{u"layout"_s, b.path()};
                   }},
        Subcommand{"render",
                   [](const LargeBook& b) {
                       return QStringList{u"render"_s, b.path(), u"-o"_s, b.output(u"band.png"_s)};
                   }},
        Subcommand{"check",
                   [](const LargeBook& b) {
                       return QStringList{u"check"_s, b.path()};
                   }},
        Subcommand{"text",
                   [](const LargeBook& b) {
                       return QStringList{u"text"_s, b.path()};
                   }},
        Subcommand{"resave",
                   [](const LargeBook& b) {
                       return QStringList{u"resave"_s, b.path(), b.output(u"again.fln"_s)};
                   }},
        Subcommand{"thumbnail",
                   [](const LargeBook& b) {
                       return QStringList{u"thumbnail"_s, b.path(), b.output(u"thumb.png"_s)};
                   }},
        Subcommand{"export",
                   [](const LargeBook& b) {
                       return QStringList{u"export"_s, b.path(), b.output(u"book.epub"_s)};
                   }}),
    [](const testing::TestParamInfo<Subcommand>& info) { return std::string(info.param.name); });
