// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <memory>

#include "app/application.h"

namespace redadar::app {

// Makes the application object. When it cannot be made, the toolkit would print
// several lines and abort; this says why in one line ("cannot reach the display :1" when
// the platform could not connect to it, the toolkit's own words for any other cause)
// and exits with 1.
std::unique_ptr<Application> makeApplicationOrExit(int& argc, char** argv);

}  // namespace redadar::app
