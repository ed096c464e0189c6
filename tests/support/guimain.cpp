// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "document/workers.h"

#include <QApplication>

#include <gtest/gtest.h>

// Widgets, fonts and picture readers need an application before any test runs. Test
// discovery at build time runs this program without CTest's environment, so without a
// platform named it runs offscreen.
int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    const int failed = RUN_ALL_TESTS();
    redadar::WorkerPool::shared().endThreads();
    return failed;
}
