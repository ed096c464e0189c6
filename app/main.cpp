// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <QApplication>

#include "app/form1.h"
#include "document/docstore.h"

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("redadar"));
    QGuiApplication::setDesktopFileName(QStringLiteral("org.redadar.Doravi"));

    // The one document of the run; the window and its dialogs work on it.
    redadar::docstore store;
    redadar::app::Form1 window(store);
    window.show();
    return QApplication::exec();
}
