// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Opening and saving a ~48 MB book against glibc iconv converting the same bytes. The
// open (read, decode, split, head) runs on 1, 2, 4 and 8 threads, and on as many as the
// reader picks (0), as the program opens; a book of about 1 MB opens on 1, 8 and the
// reader's pick, where what every open costs beside the decoding shows.
#include <benchmark/benchmark.h>
#include <iconv.h>

#include <QFile>

#include <chrono>
#include <string>

#include "bookmaker.h"
#include "document/bookfile.h"
#include "document/bookread.h"
#include "ratio.h"

namespace {

std::string fileBytes(const QString& path)
{
    QFile f(path);
    f.open(QIODevice::ReadOnly);
    return f.readAll().toStdString();
}

const std::string& bookBytes()
{
    static const std::string bytes = fileBytes(benchmarkBook());
    return bytes;
}

const std::string& smallBookBytes()
{
    static const std::string bytes = fileBytes(smallBenchmarkBook());
    return bytes;
}

const redadar::docstore& openedStore()
{
    static const redadar::docstore store = [] {
        redadar::docstore s;
        redadar::readBook(benchmarkBook(), s);
        return s;
    }();
    return store;
}

// iconv over a whole buffer into a buffer of the given size.
std::size_t convert(const char* to, const char* from, const char* in, std::size_t inSize,
                    std::string& out)
{
    iconv_t cd = iconv_open(to, from);
    char* ip = const_cast<char*>(in);
    char* op = out.data();
    std::size_t il = inSize, ol = out.size();
    iconv(cd, &ip, &il, &op, &ol);
    iconv_close(cd);
    return out.size() - ol;
}

void IconvDecode(benchmark::State& state)
{
    const std::string& in = bookBytes();
    std::string out(in.size() * 2, '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(convert("UTF-16LE", "CP932", in.data(), in.size(), out));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * in.size()));
}

void IconvDecodeSmall(benchmark::State& state)
{
    const std::string& in = smallBookBytes();
    std::string out(in.size() * 2, '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(convert("UTF-16LE", "CP932", in.data(), in.size(), out));
}

void openEachIteration(benchmark::State& state, const QString& book, std::size_t bytes)
{
    const std::string path = QFile::encodeName(book).toStdString();
    const int threads = static_cast<int>(state.range(0));
    for (auto _ : state) {
        redadar::docstore store;
        if (auto refusal = redadar::loadBook(path, store, {}, nullptr, threads))
            state.SkipWithError(refusal->c_str());
        benchmark::DoNotOptimize(store.doctext.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes));
}

void Open(benchmark::State& state)
{
    openEachIteration(state, benchmarkBook(), bookBytes().size());
}

void OpenSmall(benchmark::State& state)
{
    openEachIteration(state, smallBenchmarkBook(), smallBookBytes().size());
}

// The open and iconv's decode timed alternately, so that both see the same load of a
// shared machine: the counter open_over_iconv is the ratio of their sums.
void OpenAgainstIconv(benchmark::State& state)
{
    const std::string path = QFile::encodeName(benchmarkBook()).toStdString();
    const std::string& in = bookBytes();
    std::string out(in.size() * 2, '\0');
    const int threads = static_cast<int>(state.range(0));
    double openSeconds = 0;
    double iconvSeconds = 0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(convert("UTF-16LE", "CP932", in.data(), in.size(), out));
        auto middle = std::chrono::steady_clock::now();
        {
            redadar::docstore store;
            if (auto refusal = redadar::loadBook(path, store, {}, nullptr, threads))
                state.SkipWithError(refusal->c_str());
            benchmark::DoNotOptimize(store.doctext.data());
        }
        auto end = std::chrono::steady_clock::now();
        iconvSeconds += std::chrono::duration<double>(middle - start).count();
        openSeconds += std::chrono::duration<double>(end - middle).count();
    }
    state.counters["open_over_iconv"] = iconvSeconds > 0 ? openSeconds / iconvSeconds : 0;
}

void IconvEncode(benchmark::State& state)
{
    const std::u16string& text = openedStore().doctext;
    std::string out(text.size() * 2 + 16, '\0');
    for (auto _ : state)
        benchmark::DoNotOptimize(convert(
            "CP932", "UTF-16LE", reinterpret_cast<const char*>(text.data()), text.size() * 2, out));
}

void Save(benchmark::State& state)
{
    const redadar::docstore& store = openedStore();
    std::string bytes;
    for (auto _ : state) {
        benchmark::DoNotOptimize(redadar::encodeBook(store, bytes));
        benchmark::DoNotOptimize(bytes.data());
    }
}

BENCHMARK(IconvDecode)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Open)->Arg(0)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(OpenAgainstIconv)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->MinTime(2.0);
BENCHMARK(IconvDecodeSmall)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(OpenSmall)->Arg(0)->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->MinTime(0.5);
BENCHMARK(IconvEncode)->Unit(benchmark::kMillisecond)->MinTime(1.0);
BENCHMARK(Save)->Unit(benchmark::kMillisecond)->MinTime(1.0);

}  // namespace

int main(int argc, char** argv)
{
    return runWithRatios(argc, argv,
                         {{"Open/1", "IconvDecode"},
                          {"Open/2", "IconvDecode"},
                          {"Open/4", "IconvDecode"},
                          {"Open/8", "IconvDecode"},
                          {"Open/8", "Open/1"},
                          {"Save", "IconvEncode"},
                          {"OpenSmall/1", "IconvDecodeSmall"},
                          {"OpenSmall/8", "IconvDecodeSmall"}},
                         {0.25, 1.0, 0.10, 0.08, 1.0 / 3, 1.0, 1.0, 1.0},
                         // What a user waits for a small book, whatever iconv takes.
                         {{"OpenSmall/0", 2.0}, {"OpenSmall/1", 2.0}, {"OpenSmall/8", 2.0}});
}
