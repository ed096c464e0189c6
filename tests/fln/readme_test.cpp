// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include "runfln.h"

using namespace redadar::test;

// The README shows what `fln check` prints for the broken fixture; it must stay true.
TEST(FlnReadme, TheCheckExampleIsTheRealOutput)
{
    const QByteArray readme = readBytes(samplePath("../README.md"));
    const QByteArray call = "$ build/tools/fln/fln check tests/fixtures/fln/broken.fln\n";
    const qsizetype from = readme.indexOf(call);
    ASSERT_GE(from, 0) << "the README shows no check example";
    const qsizetype start = from + call.size();
    const qsizetype end = readme.indexOf("```", start);
    ASSERT_GT(end, start);

    const FlnRun run = runFln({"check", fixturePath("fln/broken.fln")});
    EXPECT_EQ(run.exitCode, 1);
    EXPECT_EQ(readme.mid(start, end - start).toStdString(), run.out.toStdString());
}
