// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "nosettings.h"

#include <QSettings>

namespace redadar::app {

void keepNoSettings()
{
    // A folder inside the null device can be neither made nor read, so a settings
    // file there is never found and its writing fails quietly, as root too.
    const QString nowhere = QStringLiteral("/dev/null");
    for (QSettings::Format format : {QSettings::NativeFormat, QSettings::IniFormat})
        for (QSettings::Scope scope : {QSettings::UserScope, QSettings::SystemScope})
            QSettings::setPath(format, scope, nowhere);
}

}  // namespace redadar::app
