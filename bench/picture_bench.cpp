// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// What pictures cost a drawing (setDrawing), in a book folder of 10000 files.
// 1. A page naming 1000 different missing pictures, against a page naming one missing
//    picture 1000 times: the folder is listed once either way, so the extra cost is a
//    look-up per name (goal at most 2).
// 2. A page of 300 picture bombs (small PNGs that each decode to 4000 x 4000), against
//    a page of the 4 that the drawing's budget holds: the 296 others cost a header read
//    each and no decoding (goal at most 1.5).
#include <benchmark/benchmark.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QTemporaryDir>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "medians.h"
#include "view/canvas.h"

using namespace Qt::Literals::StringLiterals;

namespace {

using redadar::view::Drawing;
using redadar::view::DrawOp;
using redadar::view::PageCanvas;

struct Folder {
    QTemporaryDir dir;
    QString docdir() const { return dir.path() + u'/'; }

    Folder()
    {
        for (int i = 0; i < 10000; ++i)
            QFile(dir.filePath(QStringLiteral("file%1.txt").arg(i))).open(QIODevice::WriteOnly);
        QImage bomb(4000, 4000, QImage::Format_RGB32);
        bomb.fill(qRgb(0x33, 0x66, 0x99));
        QByteArray png;
        QBuffer buffer(&png);
        buffer.open(QIODevice::WriteOnly);
        bomb.save(&buffer, "PNG");
        for (int i = 0; i < 300; ++i) {
            QFile f(dir.filePath(QStringLiteral("bomb%1.png").arg(i)));
            f.open(QIODevice::WriteOnly);
            f.write(png);
        }
    }
};

const Folder& folder()
{
    static const Folder f;
    return f;
}

Drawing pageNaming(const std::vector<std::u16string>& names)
{
    Drawing d;
    d.canvasWidth = 405;
    d.vheight = 255;
    d.canvasHeight = 259;
    auto text = std::make_shared<std::u16string>();
    for (std::size_t i = 0; i < names.size(); ++i) {
        DrawOp op;
        op.kind = DrawOp::Kind::Image;
        op.x = double(i % 40 * 10);
        op.y = double(i / 40 % 25 * 10);
        op.w = op.h = 10;
        op.start = static_cast<std::uint32_t>(text->size());
        op.length = static_cast<std::uint32_t>(names[i].size());
        *text += names[i];
        d.ops.push_back(op);
    }
    d.text = *text;
    d.ownedText = std::move(text);
    return d;
}

void setDrawings(benchmark::State& state, const Drawing& page)
{
    const QString docdir = folder().docdir();
    for (auto _ : state) {
        PageCanvas canvas;
        canvas.setDrawing(page, docdir);
        benchmark::DoNotOptimize(canvas.pictureWork());
    }
}

std::vector<std::u16string> names(int count, const char16_t* stem, bool distinct)
{
    std::vector<std::u16string> out;
    out.reserve(std::size_t(count));
    for (int i = 0; i < count; ++i)
        out.push_back(stem + QString::number(distinct ? i : 0).toStdU16String()
                      + (stem[0] == u'b' ? u".png" : u".bmp"));
    return out;
}

void BM_ThousandMissingNames(benchmark::State& state)
{
    static const Drawing page = pageNaming(names(1000, u"missing", true));
    setDrawings(state, page);
}

void BM_OneMissingNameThousandTimes(benchmark::State& state)
{
    static const Drawing page = pageNaming(names(1000, u"missing", false));
    setDrawings(state, page);
}

void BM_ThreeHundredBombs(benchmark::State& state)
{
    static const Drawing page = pageNaming(names(300, u"bomb", true));
    setDrawings(state, page);
}

void BM_FourBombs(benchmark::State& state)
{
    static const Drawing page = pageNaming(names(4, u"bomb", true));
    setDrawings(state, page);
}

BENCHMARK(BM_ThousandMissingNames)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OneMissingNameThousandTimes)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ThreeHundredBombs)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FourBombs)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    int qtArgc = 1;
    QGuiApplication app(qtArgc, argv);
    folder();

    return runWithMedians(argc, argv, 7,
                          {{"BM_ThousandMissingNames", "BM_OneMissingNameThousandTimes"},
                           {"BM_ThreeHundredBombs", "BM_FourBombs"}},
                          {2.0, 1.5});
}
