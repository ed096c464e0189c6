// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <memory>

class QApplication;

namespace redadar::app {

// Makes the application object. When no platform can reach a display, the toolkit
// would print several lines and abort; this says so in one line and exits with 1.
std::unique_ptr<QApplication> makeApplicationOrExit(int& argc, char** argv);

}  // namespace redadar::app
