// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Takes the README's pictures: the real window in a real X display (scripts/screenshots
// runs it under xvfb-run), driven as a reader would drive it, with the file dialog
// answered by the program instead of a person.
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QScreen>
#include <QScrollBar>
#include <QTest>

#include <cstdio>

#include "app/form1.h"
#include "app/picturestrip.h"
#include "dialogs/form2.h"
#include "dialogs/form6.h"
#include "document/docstore.h"

namespace {

// Drives one main window through opening a book, turning a page and showing two dialogs, and
// writes a picture after each step. The steps share that window, so each picture depends on the
// state the earlier ones left. A picture that fails is reported and the tour goes on, but the exit
// code becomes 1.
bool save(const QWidget& main, const QWidget* dialog, const QString& file)
{
    QTest::qWait(400);  // let the X server receive the paints
    QRect area = main.frameGeometry();
    // The smallest rectangle holding both frames, so a dialog reaching past the main window is not
    // cut off.
    if (dialog)
        area = area.united(dialog->frameGeometry());
    // Window 0 means the whole screen, so whatever lies over the area is in the picture too.
    const QImage shot =
        main.screen()->grabWindow(0, area.x(), area.y(), area.width(), area.height()).toImage();
    if (shot.isNull() || !shot.save(file)) {
        std::fprintf(stderr, "screenshot_tour: cannot write %s\n", qPrintable(file));
        return false;
    }
    std::printf("%s\n", qPrintable(file));
    return true;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Checked after QApplication is built, since that takes Qt's own options out of argc.
    if (argc != 2) {
        std::fprintf(stderr, "usage: screenshot_tour OUTPUT-FOLDER\n");
        return 2;
    }
    const QDir out(QString::fromLocal8Bit(argv[1]));
    QDir().mkpath(out.path());

    redadar::docstore store;
    redadar::app::Form1 form(store);
    const QString sample = QStringLiteral(REDADAR_SAMPLES "/sample.fln");
    form.commonDialog().setAnswerer([&](QFileDialog&) { return std::optional<QString>(sample); });
    form.show();
    if (!QTest::qWaitForWindowExposed(&form))
        return 1;

    // With &= the call to save always runs, so an earlier failure does not skip later pictures.
    bool ok = true;
    form.findChild<QAction*>(QStringLiteral("open"))->trigger();
    ok &= save(form, nullptr, out.filePath(QStringLiteral("index.png")));

    auto* arrows = form.findChild<redadar::app::PictureStrip*>(QStringLiteral("Image3"));
    QTest::mouseClick(arrows, Qt::LeftButton, {}, QPoint(30, 11));
    ok &= save(form, nullptr, out.filePath(QStringLiteral("page.png")));

    form.findChild<QAction*>(QStringLiteral("head"))->trigger();
    ok &= save(form, form.form2().form(), out.filePath(QStringLiteral("head.png")));
    // Hidden before the next picture, which would otherwise show it wherever it overlaps the
    // grabbed area.
    form.form2().hide();

    auto* strip = form.findChild<redadar::app::PictureStrip*>(QStringLiteral("Image2"));
    QTest::mouseClick(strip, Qt::LeftButton, {}, QPoint(100, 11));
    if (auto* mixer = form.form6().form()) {
        const int values[3] = {200, 120, 40};
        // Names count from 1: k = 0 sets HScroll1 to 200, and k = 2 sets HScroll3 to 40.
        for (int k = 0; k < 3; ++k)
            if (auto* slider =
                    mixer->findChild<QScrollBar*>(QStringLiteral("HScroll%1").arg(k + 1)))
                slider->setValue(values[k]);
        ok &= save(form, mixer, out.filePath(QStringLiteral("mixer.png")));
    } else {
        ok = false;
    }
    return ok ? 0 : 1;
}
