// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/sessionbus.h"

#include <QByteArray>

#include <sys/stat.h>
#include <unistd.h>

namespace redadar::app {

void useOnlyARunningSessionBus()
{
    if (!qEnvironmentVariableIsEmpty("DBUS_SESSION_BUS_ADDRESS"))
        return;
    // The bus a user session starts sits in the runtime folder, owned by the user.
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty()) {
        const QByteArray socket = runtime + "/bus";
        struct stat status {};
        if (::stat(socket.constData(), &status) == 0 && S_ISSOCK(status.st_mode)
            && status.st_uid == ::getuid()) {
            qputenv("DBUS_SESSION_BUS_ADDRESS", "unix:path=" + socket);
            return;
        }
    }
    // An address of no transport: every connection fails at once, and nothing is started.
    qputenv("DBUS_SESSION_BUS_ADDRESS", "disabled:");
}

}  // namespace redadar::app
