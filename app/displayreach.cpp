// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/displayreach.h"

#include <QByteArray>
#include <QList>
#include <QStringList>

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

[[noreturn]] void sayAndExit(const QString& line)
{
    std::fputs((QStringLiteral("redadar: ") + line + QLatin1Char('\n')).toLocal8Bit().constData(),
               stderr);
    std::fflush(stderr);
    std::_Exit(1);
}

QString named(const char* variable)
{
    const QByteArray name = qgetenv(variable);
    return name.isEmpty() ? QString()
                          : QStringLiteral("the display ") + QString::fromLocal8Bit(name);
}

// What a platform plugin says when it cannot connect to its display server: the display
// the user meant, or an empty string for another message.
QString unreachedDisplay(const Held& held)
{
    if (held.category == "qt.qpa.xcb"
        && held.message.startsWith(QLatin1String("could not connect to display"))) {
        const QString display = named("DISPLAY");
        return display.isEmpty() ? QStringLiteral("a display (DISPLAY is not set)") : display;
    }
    if (held.category.startsWith("qt.qpa.wayland")
        && held.message.startsWith(QLatin1String("Failed to create wl_display"))) {
        const QString display = named("WAYLAND_DISPLAY");
        return display.isEmpty() ? QStringLiteral("a display (WAYLAND_DISPLAY is not set)")
                                 : display;
    }
    return {};
}

// The platform plugins' messages are held while the application object is made: when
// it cannot be, the toolkit tells a display it could not reach at length (a warning, a
// note and a fatal message of several lines) and aborts. That is said in one line. Any
// other fatal cause keeps its own words, with the plugin's warnings before it, in one
// line too; the start ends with 1 either way, as nothing has been done yet.
void whileStarting(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (type == QtFatalMsg) {
        for (const Held& held : *heldMessages) {
            const QString display = unreachedDisplay(held);
            if (!display.isEmpty())
                sayAndExit(QStringLiteral("cannot reach ") + display);
        }
        QStringList words;
        for (const Held& held : *heldMessages)
            if (held.type == QtWarningMsg || held.type == QtCriticalMsg)
                words << held.message.simplified();
        words << message.simplified();
        sayAndExit(words.join(QStringLiteral("; ")));
    }
    const QByteArray category(context.category ? context.category : "");
    if (category.startsWith("qt.qpa.")) {
        heldMessages->push_back({type, category, message});
        return;
    }
    previousHandler(type, context, message);
}

}  // namespace

std::unique_ptr<Application> makeApplicationOrExit(int& argc, char** argv)
{
    QList<Held> held;
    heldMessages = &held;
    previousHandler = qInstallMessageHandler(whileStarting);
    auto app = std::make_unique<Application>(argc, argv);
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
