// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QImage>

#include "document/docstore.h"

namespace fln::epub {

// The cover: the index's first screen as the view shows it after an open, scaled to
// the width e-readers show covers at, in the screen's own proportions. Selects the index.
QImage coverPicture(redadar::docstore& store);

}  // namespace fln::epub
