// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "runfln.h"

#include <QFile>
#include <QJsonDocument>

namespace redadar::test {

QJsonObject FlnRun::json() const
{
    return QJsonDocument::fromJson(out).object();
}

FlnRun runFln(const QStringList& args)
{
    FlnRun run;
    static_cast<ProcessRun&>(run) = runProcess(QStringLiteral(FLN_PATH), args);
    return run;
}

}  // namespace redadar::test
