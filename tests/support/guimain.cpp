// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "app/application.h"
#include "document/workers.h"

#include <gtest/gtest.h>

// Widgets, fonts and picture readers need an application before any test runs. Test
// discovery at build time runs this program without CTest's environment, so without a
// platform named it runs offscreen. The application is the program's own, so that the
// tests meet events as the program does.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    redadar::app::Application app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    redadar::WorkerPool::shared().endThreads();
    return failed;
}
