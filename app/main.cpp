// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <cstdio>
#include <memory>

#include "app/accessibility.h"
#include "app/application.h"
#include "app/commandline.h"
#include "app/displayreach.h"
#include "app/form1.h"
#include "app/nosettings.h"
#include "app/qttranslation.h"
#include "app/sessionbus.h"
#include "document/docstore.h"
#include "document/shortage.h"
#include "document/workers.h"
#include "view/paintshortage.h"

int main(int argc, char* argv[])
{
    // Help, the version and usage errors need no display.
    const redadar::app::CommandLine line =
        redadar::app::parseCommandLine(redadar::app::argumentsOf(argc, argv));
    if (const auto exitCode = redadar::app::answerWithoutWindow(line))
        return *exitCode;

    // With no session bus named, the D-Bus library would start a bus daemon of its own
    // for the display, write its address into HOME and leave it running after the exit.
    redadar::app::useOnlyARunningSessionBus();

    // Qt sees only the program's name, so that no book name is taken for a Qt option.
    int qtArgc = 1;
    std::unique_ptr<redadar::app::Application> app;
    // The one document of the run; the window and its dialogs work on it.
    redadar::docstore store;
    std::unique_ptr<redadar::app::Form1> window;
    // Without room for the fonts, the window cannot be made: that ends the start with the
    // shortage said and 1, as in fln, rather than with an abort. The toolkit's own start
    // survives a failed allocation no better (its X connection, made short, waits forever
    // for its reader thread), and the window needs that room after it anyway.
    const bool started = redadar::refusingShortage(
        [&] {
            redadar::view::ensureRoom(redadar::view::kFontRoom);
            app = redadar::app::makeApplicationOrExit(qtArgc, argv);
            QApplication::setApplicationName(QStringLiteral("redadar"));
            QGuiApplication::setDesktopFileName(QStringLiteral("org.redadar.Doravi"));
            redadar::app::keepNoSettings();
            redadar::app::installAccessibility();
            redadar::app::speakJapanese();
            window = std::make_unique<redadar::app::Form1>(store);
            window->show();
            redadar::app::openAtStart(*window, line.book);
            return true;
        },
        [] { return false; });
    if (!started) {
        std::fprintf(stderr, "redadar: %s\n", redadar::kShortageReason);
        return 1;
    }
    const int status = QApplication::exec();
    redadar::WorkerPool::shared().endThreads();
    return status;
}
