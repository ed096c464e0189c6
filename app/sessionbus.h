// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

namespace redadar::app {

// The toolkit talks to the session bus (for assistive tools, among others). With no
// bus named, the D-Bus library would start a daemon of its own, leave it running and
// note it under ~/.dbus. This names the user's running bus, or none, before the
// application object is made.
void useOnlyARunningSessionBus();

}  // namespace redadar::app
