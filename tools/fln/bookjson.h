// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QJsonObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

#include "document/docstore.h"
#include "problems.h"
#include "view/layout.h"

namespace fln {

// {"head": {...}, "segments": [texts]}
QJsonObject segmentsJson(const redadar::docstore& store);

// {"pageno", "pagetext", "pagelen": [lengths, the closing marker's last]}
QJsonObject pageJson(const redadar::docstore& store);

// {"vheight", "scroll_max", "canvas": [w, h], "ops": [...]}; found tells, for a
// picture name, whether a readable picture answers to it.
QJsonObject layoutJson(const redadar::view::Drawing& drawing,
                       const std::function<bool(const std::u16string&)>& found);

// {"problems": [{"what", "where"}]}
QJsonObject problemsJson(const std::vector<Problem>& problems);

}  // namespace fln
