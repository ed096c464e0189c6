// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QString>

#include <memory>
#include <vector>

#include "document/docstore.h"

namespace fln {

// A book named on the command line, read as the window reads it.
struct BookInput {
    std::unique_ptr<redadar::docstore> store;  // none when the book was refused
    QString refusal;                           // why, when it was
    std::vector<bool> tags;  // for each segment, whether the file had it as a tag
    qint64 bytes = 0;        // the file's size
};

// Reads the book at name, or from standard input for "-", and on a refusal says why on
// standard error. A book gets its folder from its absolute path, whatever the working
// directory; one from standard input has the working directory as its folder.
BookInput readBookArgument(const QString& name);

}  // namespace fln
