// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Exporting the benchmark book as EPUB (open, every page laid out, written as XHTML,
// deflated, zipped and written out), against opening it alone, on all cores and on one
// thread; and a book of a thousand pictures, against its open. The EPUB must be the same
// bytes whatever the thread count: the program says so before it measures.
#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstdio>
#include <limits>

#include <sched.h>

#include "bookmaker.h"
#include "document/bookfile.h"
#include "document/bookread.h"
#include "medians.h"
#include "tools/fln/export/epubexport.h"
#include "tools/fln/outputfile.h"

using namespace Qt::Literals::StringLiterals;

namespace {

// A book of 100 pages of ten pictures each, every picture a file of its own.
QString thousandPicturesBook()
{
    static QTemporaryDir dir;
    static const QString path = [] {
        QByteArray book = "<Redadar Document 1.0>\r\n<head>\r\n<title=\"pictures\">\r\n"
                          "<wrote\"\">\r\n<HMpages=\"100\">\r\n<HMindex=\"0\">\r\n"
                          "<DATE=\"\">\r\n</head>\r\n<index>\r\n</index>\r\n";
        for (int page = 1; page <= 100; ++page) {
            book += "<page " + QByteArray::number(page) + ">\r\n<p align=\"c\">\r\n";
            for (int k = 0; k < 10; ++k) {
                const int n = (page - 1) * 10 + k;
                QImage picture(160, 120, QImage::Format_RGB32);
                for (int y = 0; y < 120; ++y)
                    for (int x = 0; x < 160; ++x)
                        picture.setPixel(x, y, qRgb((x * n) & 255, (y + n) & 255, (x ^ y) & 255));
                const QString name = QStringLiteral("p%1.bmp").arg(n);
                picture.save(dir.filePath(name), "BMP");
                book += "<img src=\"" + name.toLatin1()
                    + "\" height=\"120\" width=\"160\">\r\n";
            }
            book += "</page " + QByteArray::number(page) + ">\r\n";
        }
        QFile file(dir.filePath(u"pictures.fln"_s));
        file.open(QIODevice::WriteOnly);
        file.write(book);
        return file.fileName();
    }();
    return path;
}

// With 1: the process kept to one core while it measures, so the threads that a page's
// layout or a pass of its own starts share that core too.
class CoresFor {
public:
    explicit CoresFor(int threads)
    {
        if (threads != 1 || sched_getaffinity(0, sizeof(all_), &all_) != 0)
            return;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(sched_getcpu(), &one);
        kept_ = sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    ~CoresFor()
    {
        if (kept_)
            sched_setaffinity(0, sizeof(all_), &all_);
    }

private:
    cpu_set_t all_{};
    bool kept_ = false;
};

void open(benchmark::State& state, const QString& path)
{
    const CoresFor cores(int(state.range(0)));
    for (auto _ : state) {
        redadar::docstore store;
        if (redadar::loadBook(path.toStdString(), store, {}, nullptr, int(state.range(0))))
            state.SkipWithError("the book is refused");
        benchmark::DoNotOptimize(store.doctext.data());
    }
}

QByteArray openAndExport(const QString& path, int threads, const QString& out)
{
    redadar::docstore store;
    if (redadar::loadBook(path.toStdString(), store, {}, nullptr, threads))
        return {};
    store.docdir = redadar::folderOf(path.toStdU16String());  // as readBook sets it
    const QFileInfo info(path);
    fln::epub::ExportOptions options;
    options.threads = threads;
    const auto outcome =
        fln::epub::exportEpub(store, {info.fileName(), info.lastModified()}, options);
    // Written as fln export writes it.
    if (!outcome.ok || fln::writeOutput(out, outcome.epub, fln::identityOf(path)))
        return {};
    return outcome.epub;
}

void exportBook(benchmark::State& state, const QString& path)
{
    QTemporaryDir dir;
    qsizetype bytes = 0;
    const CoresFor cores(int(state.range(0)));
    for (auto _ : state) {
        bytes = openAndExport(path, int(state.range(0)), dir.filePath(u"b.epub"_s)).size();
        if (bytes == 0)
            state.SkipWithError("the export failed");
    }
    state.counters["epub_bytes"] = double(bytes);
}

// 0: all the cores the work is worth; 1: one thread, on one core.
void BM_CoreOpen(benchmark::State& state)
{
    open(state, benchmarkBook());
}
BENCHMARK(BM_CoreOpen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenAndExport(benchmark::State& state)
{
    exportBook(state, benchmarkBook());
}
BENCHMARK(BM_OpenAndExport)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenThousandPictures(benchmark::State& state)
{
    open(state, thousandPicturesBook());
}
BENCHMARK(BM_OpenThousandPictures)->Arg(0)->Unit(benchmark::kMillisecond);

void BM_ExportThousandPictures(benchmark::State& state)
{
    exportBook(state, thousandPicturesBook());
}
BENCHMARK(BM_ExportThousandPictures)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);  // the cover is drawn with the page's fonts

    QTemporaryDir dir;
    const QByteArray all = openAndExport(benchmarkBook(), 0, dir.filePath(u"all.epub"_s));
    const QByteArray one = openAndExport(benchmarkBook(), 1, dir.filePath(u"one.epub"_s));
    std::printf("EPUB of the benchmark book: %lld bytes, %s on one thread and on all cores\n",
                (long long)all.size(), !all.isEmpty() && all == one ? "the same" : "NOT the same");

    {
        redadar::docstore store;
        redadar::loadBook(thousandPicturesBook().toStdString(), store);
        store.docdir = redadar::folderOf(thousandPicturesBook().toStdU16String());
        const auto outcome = fln::epub::exportEpub(store, {u"pictures.fln"_s, {}});
        std::printf("EPUB of the picture book: %lld bytes, %d pictures, %zu warnings\n",
                    (long long)outcome.epub.size(), outcome.pictures, outcome.warnings.size());
        for (const auto& w : outcome.warnings)
            std::printf("  %s: %s\n", qPrintable(w.where), qPrintable(w.what));
    }

    return runWithMedians(argc, argv, 5,
                          {{"BM_OpenAndExport/0", "BM_CoreOpen/0"},
                           {"BM_OpenAndExport/1", "BM_CoreOpen/1"},
                           {"BM_ExportThousandPictures/0", "BM_OpenThousandPictures/0"}},
                          // The picture book has no goal: it is reported.
                          {4.0, 10.0, std::numeric_limits<double>::infinity()});
}
