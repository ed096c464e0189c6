// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Build-time helper: writes the window icon, kept in the sources as XPM, as the PNG files
// that the icon theme wants.
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

#include "icons/form1_32.xpm"
#include "icons/form1_48.xpm"

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "usage: xpm2png OUT32.png OUT48.png\n");
        return 2;
    }
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QImage icons[2] = {QImage(form1_32_xpm), QImage(form1_48_xpm)};
    for (int i = 0; i < 2; ++i) {
        if (icons[i].isNull() || !icons[i].save(QString::fromLocal8Bit(argv[i + 1]), "PNG")) {
            std::fprintf(stderr, "xpm2png: cannot write %s\n", argv[i + 1]);
            return 1;
        }
    }
    return 0;
}
