// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "runfln.h"

#include <QFile>
#include <QJsonDocument>
#include <QProcess>

namespace redadar::test {

QJsonObject FlnRun::json() const
{
    return QJsonDocument::fromJson(out).object();
}

FlnRun runFln(const QStringList& args)
{
    QProcess process;
    process.start(QStringLiteral(FLN_PATH), args);
    FlnRun run;
    if (!process.waitForFinished(60000)) {
        process.kill();
        process.waitForFinished();
        return run;
    }
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput();
    run.err = process.readAllStandardError();
    return run;
}

}  // namespace redadar::test
