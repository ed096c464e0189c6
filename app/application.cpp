// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "application.h"

#include <cstdio>
#include <new>
#include <utility>

#include "document/shortage.h"

namespace redadar::app {

Application::Application(int& argc, char** argv) : QApplication(argc, argv)
{
    saying_.setSingleShot(true);
    saying_.setInterval(0);
    connect(&saying_, &QTimer::timeout, this, &Application::sayShortage);
}

Application* Application::instance()
{
    return qobject_cast<Application*>(QCoreApplication::instance());
}

bool Application::notify(QObject* receiver, QEvent* event)
{
    // The toolkit's frames between here and the handler have no cleanup for an
    // exception: what they held (a few hundred bytes for a mouse press) stays behind.
    return refusingShortage([&] { return QApplication::notify(receiver, event); },
                            [this] {
                                shortageMet();
                                return false;
                            });
}

void Application::sayShortagesThrough(QObject* owner, std::function<void()> say)
{
    owner_ = owner;
    say_ = std::move(say);
}

void Application::shortageMet() noexcept
{
    // Called with the shortage still being handled: an exception from here would leave
    // the program, so a timer that cannot be started leaves the shortage unsaid.
    try {
        if (!saying_.isActive())
            saying_.start();
    } catch (const std::bad_alloc&) {
    }
}

void Application::sayShortage()
{
    // Saying it may run short in turn; then there is nothing more to be done.
    refusingShortage(
        [this] {
            if (owner_ && say_)
                say_();
            else
                std::fprintf(stderr, "%s\n", kShortageReason);
            return true;
        },
        [] { return false; });
}

}  // namespace redadar::app
