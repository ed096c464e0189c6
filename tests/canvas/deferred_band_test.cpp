// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
// A canvas given a drawing whose lines are deferred paints what it paints from the
// drawing that lists them, at every band and ratio.
#include <gtest/gtest.h>

#include "pictures.h"
#include "tests/support/imagecheck.h"
#include "tests/view/mixedpages.h"
#include "view/canvas.h"

using namespace redadar::test;
using namespace redadar::view;

namespace {

QImage band(const PageCanvas& canvas, std::int64_t top, qreal ratio)
{
    QImage target(deviceSize(QSize(401, 255), ratio), QImage::Format_RGB32);
    target.setDevicePixelRatio(ratio);
    canvas.paintBand(target, top);
    return target;
}

TEST(DeferredBand, MixedPagesPaintAsTheirListedDrawings)
{
    PictureFolder folder;
    int inked = 0;
    for (unsigned seed = 0; seed < 60; ++seed) {
        SCOPED_TRACE(seed);
        const Page page = mixedPage(seed);
        PageCanvas listed;
        PageCanvas deferred;
        listed.setDrawing(layoutPage(page.text, page.lengths, ViewMeasures{}, TextOps::Listed),
                          folder.docdir());
        deferred.setDrawing(layoutPage(page.text, page.lengths, ViewMeasures{}, TextOps::Deferred),
                            folder.docdir());
        const qreal ratio = seed % 3 == 0 ? 1.5 : 1.0;
        const std::int64_t height = listed.drawing().canvasHeight;
        // Bands that start on tile edges, inside lines and past the end.
        for (const std::int64_t top :
             {std::int64_t(0), std::int64_t(7), height / 3, height - 100, height + 5}) {
            const QImage a = band(listed, top, ratio);
            const QImage b = band(deferred, top, ratio);
            ASSERT_EQ(a, b) << "band at " << top;
            inked += !inkBounds(a).isNull();
        }
    }
    EXPECT_GT(inked, 100) << "too few bands showed anything to compare";
}

TEST(DeferredBand, ATallPageKeepsNoLineOpsAndStillShowsItsLastLine)
{
    // 2000 runs of 300 full-width characters: 26000 lines in all.
    Segments segments;
    for (int e = 0; e < 2000; ++e) {
        segments.push_back(fontTag(u"12"));
        segments.push_back(std::u16string(300, e % 2 ? u'あ' : u'漢'));
    }
    const Page page = pageOf(segments);
    PageCanvas canvas;
    canvas.setDrawing(layoutPage(page.text, page.lengths, ViewMeasures{}, TextOps::Deferred),
                      QString());
    EXPECT_EQ(canvas.drawing().ops.size(), 0u);
    // The last element's last line: 13 lines of 16 and a gap of 10 per element.
    const std::int64_t lastLine = 10 + 1999 * (13 * 16 + 10) + 12 * 16;
    const QImage shown = band(canvas, lastLine - 100, 1.0);
    const QRect ink = inkBounds(shown);
    ASSERT_FALSE(ink.isNull());
    EXPECT_GE(ink.bottom(), 100) << "the last line is missing";
    EXPECT_LT(ink.bottom(), 100 + 20);
}

}  // namespace
