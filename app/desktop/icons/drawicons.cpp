// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// One-off drawer of the launcher's icons, not part of the build: the PNG files beside
// it are its output, kept in the tree. Each size is drawn on its own pixel grid (an
// open book: dark red cover, two ivory pages, blue lines of text, a picture on the
// right page) with fewer, thicker details the smaller it gets, so that nothing is a
// blur of a larger drawing. Run again after a change:
//   g++ -std=c++20 -fPIC drawicons.cpp $(pkg-config --cflags --libs Qt6Gui) -o /tmp/drawicons
//   /tmp/drawicons app/desktop/icons
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QPainterPath>

#include <cmath>
#include <cstdio>

namespace {

const QColor kCover(0x8B, 0x2A, 0x2A);
const QColor kCoverEdge(0x5C, 0x16, 0x16);
const QColor kPage(0xFF, 0xFF, 0xF0);
const QColor kPageShade(0xC8, 0xC8, 0xB4);
const QColor kInk(0x30, 0x30, 0x30);
const QColor kText(0x60, 0x80, 0xB0);
const QColor kSky(0x80, 0xC0, 0xFF);
const QColor kHill(0x40, 0xA0, 0x40);

int px(double v)
{
    return int(std::lround(v));
}

QImage draw(int s)
{
    QImage image(s, s, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    const bool small = s <= 32;
    p.setRenderHint(QPainter::Antialiasing, !small);

    // The cover: a little wider and lower than the pages, its spine a notch below.
    const int margin = small ? 0 : px(s / 32.0);
    const int top = px(s * 0.16);
    const int bottom = s - px(s * 0.14);
    const QRect cover(margin, top + px(s / 16.0), s - 2 * margin, bottom - top - px(s / 16.0));
    const double radius = small ? 0 : s / 24.0;
    p.setPen(Qt::NoPen);
    p.setBrush(kCoverEdge);
    p.drawRoundedRect(cover, radius, radius);
    const int edge = std::max(1, px(s / 32.0));
    p.setBrush(kCover);
    p.drawRoundedRect(cover.adjusted(edge, edge, -edge, -edge), radius, radius);

    // Two pages meeting at the gutter; at the large sizes their outer corners droop.
    const int inset = std::max(1, px(s / 11.0));
    const int gutter = s / 2;
    const int pageTop = top;
    const int pageBottom = bottom - std::max(1, px(s / 16.0));
    const int lift = s >= 128 ? px(s / 40.0) : 0;
    const int outline = small ? 1 : std::max(1, px(s / 48.0));
    for (int side = 0; side < 2; ++side) {
        const int outer = side == 0 ? inset : s - inset;
        QPainterPath page;
        page.moveTo(outer, pageTop + lift);
        page.lineTo(gutter, pageTop);
        page.lineTo(gutter, pageBottom);
        page.lineTo(outer, pageBottom + (lift ? lift : 0));
        page.closeSubpath();
        if (small) {
            const QRect r = side == 0
                ? QRect(outer, pageTop, gutter - outer, pageBottom - pageTop)
                : QRect(gutter, pageTop, outer - gutter, pageBottom - pageTop);
            p.fillRect(r, kInk);
            p.fillRect(r.adjusted(side == 0 ? 1 : 0, 1, side == 0 ? 0 : -1, -1), kPage);
        } else {
            // An odd pen width lies on whole pixels only from a pixel's middle.
            p.save();
            if (outline % 2)
                p.translate(0.5, 0.5);
            p.setPen(QPen(kInk, outline, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
            p.setBrush(kPage);
            p.drawPath(page);
            p.restore();
        }
    }
    // The fold: a shaded strip on each side of the gutter.
    const int fold = std::max(1, px(s / 40.0));
    if (!small) {
        p.fillRect(
            QRect(gutter - fold, pageTop + outline, 2 * fold, pageBottom - pageTop - outline),
            kPageShade);
        p.fillRect(QRect(gutter - outline / 2, pageTop, outline, pageBottom - pageTop + 1), kInk);
    } else {
        p.fillRect(QRect(gutter, pageTop, 1, pageBottom - pageTop), kInk);
    }

    // Lines of text: as many as the page holds at a readable pitch.
    const int lineHeight = std::max(1, px(s / 42.0));
    const int pitch = small ? 2 : std::max(3, px(s / 14.0));
    const int textTop = pageTop + (small ? 2 : px(s / 9.0));
    const int textBottom = pageBottom - (small ? 2 : px(s / 12.0));
    const int padding = small ? 2 : std::max(2, px(s / 22.0));
    const int leftFrom = inset + padding;
    const int leftTo = gutter - (small ? 1 : padding + fold);
    const int rightFrom = gutter + (small ? 2 : padding + fold);
    const int rightTo = s - inset - padding;
    int line = 0;
    for (int y = textTop; y + lineHeight <= textBottom; y += pitch, ++line) {
        // A short last line of a paragraph now and then.
        const bool shortLine = line % 4 == 3;
        const int leftEnd = shortLine ? leftFrom + (leftTo - leftFrom) * 3 / 5 : leftTo;
        p.fillRect(QRect(leftFrom, y + (small ? 0 : lift / 2), leftEnd - leftFrom, lineHeight),
                   kText);
    }

    // The right page: a picture over a few lines; at 16 pixels only lines.
    int textFrom = textTop;
    if (s >= 24) {
        const int pictureBottom = textTop + (textBottom - textTop) * 11 / 20;
        const QRect picture(rightFrom, textTop, rightTo - rightFrom, pictureBottom - textTop);
        p.fillRect(picture, kSky);
        QPainterPath hill;
        hill.moveTo(picture.left(), picture.bottom() + 1);
        hill.lineTo(picture.left(), picture.top() + picture.height() * 0.6);
        hill.quadTo(picture.left() + picture.width() * 0.35, picture.top() + picture.height() * 0.2,
                    picture.left() + picture.width() * 0.7,
                    picture.top() + picture.height() * 0.55);
        hill.lineTo(picture.right() + 1, picture.top() + picture.height() * 0.45);
        hill.lineTo(picture.right() + 1, picture.bottom() + 1);
        hill.closeSubpath();
        p.setPen(Qt::NoPen);
        p.setBrush(kHill);
        p.setClipRect(picture);
        p.setRenderHint(QPainter::Antialiasing, true);
        p.drawPath(hill);
        if (s >= 48) {
            const double sun = picture.height() / 6.0;
            p.setBrush(QColor(0xFF, 0xF0, 0x80));
            p.drawEllipse(QPointF(picture.right() - sun * 1.8, picture.top() + sun * 1.8), sun,
                          sun);
        }
        p.setClipping(false);
        p.setRenderHint(QPainter::Antialiasing, !small);
        textFrom = pictureBottom + std::max(1, pitch - lineHeight);
    }
    for (int y = textFrom; y + lineHeight <= textBottom; y += pitch)
        p.fillRect(QRect(rightFrom, y + (small ? 0 : lift / 2), rightTo - rightFrom, lineHeight),
                   kText);
    return image;
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: drawicons FOLDER\n");
        return 2;
    }
    for (const int s : {16, 24, 32, 48, 64, 128, 256}) {
        const QString out = QString::fromLocal8Bit(argv[1]) + "/" + QString::number(s) + ".png";
        if (!draw(s).save(out, "PNG")) {
            std::fprintf(stderr, "drawicons: cannot write %s\n", qPrintable(out));
            return 1;
        }
    }
    return 0;
}
