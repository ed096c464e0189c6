// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// For check_install.sh: `installprobe ink PNG` prints the picture's width, height and
// the number of its pixels that carry ink (neither transparent nor near white).
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

using namespace Qt::Literals::StringLiterals;

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.size() == 2 && args[0] == u"ink"_s) {
        const QImage image = QImage(args[1]).convertToFormat(QImage::Format_ARGB32);
        if (image.isNull())
            return 1;
        long inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 0 && qGray(image.pixel(x, y)) < 200;
        std::printf("%d %d %ld\n", image.width(), image.height(), inked);
        return 0;
    }
    std::fprintf(stderr, "usage: installprobe ink PNG\n");
    return 2;
}
