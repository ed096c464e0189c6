// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/displayreach.h"

#include <QApplication>
#include <QByteArray>
#include <QList>

#include <cstdio>
#include <cstdlib>

namespace redadar::app {

namespace {

struct Held {
    QtMsgType type;
    QByteArray category;
    QString message;
};

QtMessageHandler previousHandler = nullptr;
QList<Held>* heldMessages = nullptr;

// The platform plugin's complaints are the display failure told at length; they are
// held while the application object is made and dropped when it cannot be.
void whileStarting(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        const QByteArray display = qgetenv("DISPLAY");
        const QByteArray wayland = qgetenv("WAYLAND_DISPLAY");
        if (!display.isEmpty())
            std::fprintf(stderr, "redadar: cannot reach the display %s\n", display.constData());
        else if (!wayland.isEmpty())
            std::fprintf(stderr, "redadar: cannot reach the display %s\n", wayland.constData());
        else
            std::fputs("redadar: cannot reach a display (DISPLAY is not set)\n", stderr);
        std::fflush(stderr);
        std::_Exit(1);
    }
    const QByteArray category(context.category ? context.category : "");
    if (category.startsWith("qt.qpa.")) {
        heldMessages->push_back({type, category, message});
        return;
    }
    previousHandler(type, context, message);
}

}  // namespace

std::unique_ptr<QApplication> makeApplicationOrExit(int& argc, char** argv)
{
    QList<Held> held;
    heldMessages = &held;
    previousHandler = qInstallMessageHandler(whileStarting);
    auto app = std::make_unique<QApplication>(argc, argv);
    qInstallMessageHandler(previousHandler);
    heldMessages = nullptr;
    // The display was reached after all: what the plugin said on the way still counts.
    for (const Held& message : held) {
        const QMessageLogContext context(nullptr, 0, nullptr, message.category.constData());
        previousHandler(message.type, context, message.message);
    }
    return app;
}

}  // namespace redadar::app
