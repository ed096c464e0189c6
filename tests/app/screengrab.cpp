// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// For check_start.sh, on an X display:
//   screengrab OUT.png   waits until something is on the screen and it has settled
//                        (a blinking caret aside), then saves it; fails after 30 s
//   screengrab diff A B  prints how many pixels differ between two such pictures
#include <QDeadlineTimer>
#include <QGuiApplication>
#include <QImage>
#include <QPixmap>
#include <QScreen>
#include <QThread>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

namespace {

long differing(const QImage& a, const QImage& b)
{
    if (a.size() != b.size())
        return long(a.width()) * a.height();
    long count = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            count += a.pixel(x, y) != b.pixel(x, y);
    return count;
}

bool blank(const QImage& image)
{
    const QRgb first = image.pixel(0, 0);
    for (int y = 0; y < image.height(); y += 4)
        for (int x = 0; x < image.width(); x += 4)
            if (image.pixel(x, y) != first)
                return false;
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 3 && args[0] == u"diff"_s) {
        const QImage a = QImage(args[1]).convertToFormat(QImage::Format_RGB32);
        const QImage b = QImage(args[2]).convertToFormat(QImage::Format_RGB32);
        if (a.isNull() || b.isNull())
            return 1;
        std::printf("%ld\n", differing(a, b));
        return 0;
    }
    if (args.size() != 1) {
        std::fprintf(stderr, "usage: screengrab OUT.png | screengrab diff A.png B.png\n");
        return 2;
    }
    QScreen* screen = QGuiApplication::primaryScreen();
    const QDeadlineTimer deadline(30000);
    QImage last;
    int calm = 0;
    while (!deadline.hasExpired()) {
        const QImage now = screen->grabWindow(0).toImage().convertToFormat(QImage::Format_RGB32);
        const bool settled = !last.isNull() && !blank(now) && differing(now, last) < 200;
        calm = settled ? calm + 1 : 0;
        last = now;
        if (calm >= 5)
            return last.save(args[0], "PNG") ? 0 : 1;
        QThread::msleep(200);
    }
    std::fprintf(stderr, "screengrab: the screen did not settle\n");
    return 1;
}
