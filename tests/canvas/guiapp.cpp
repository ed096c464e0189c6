// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "guiapp.h"

#include <QGuiApplication>

// Starts one offscreen-by-default QGuiApplication on the first call unless one exists; its
// arguments are static because Qt keeps references to them.
void ensureGuiApp()
{
    if (QGuiApplication::instance())
        return;
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "canvas_tests";
    static char* argv[] = {name, nullptr};
    static QGuiApplication app(argc, argv);
}
