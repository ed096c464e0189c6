// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

// Every file fln writes goes through here, so that one rule holds for all of them:
// - no output is the book it was made from (the same device and inode, whatever hard
//   or symbolic links lead there);
// - a symbolic link at an output's path is refused, never written through (and one
//   put there after the check is replaced, not followed);
// - a folder is refused; a device or a pipe takes the bytes as they come;
// - a file appears whole or not at all, renamed over what was there, except where the
//   caller made the file and reads it back (a thumbnail), which is written in place.

#include <QByteArray>
#include <QString>

#include <sys/types.h>

#include <optional>

#include "arguments.h"

namespace fln {

struct FileIdentity {
    dev_t device = 0;
    ino_t inode = 0;
};

// The book as a file (standard input for "-"); none when there is no such file.
std::optional<FileIdentity> identityOf(const QString& book);

// Checks every output of the call against its book before anything is read or written;
// says why on standard error and returns false for one that may not be written.
bool outputsAllowed(const Arguments& arguments);

// Why out may not be written for a book of that identity; none when it may.
std::optional<QString> refusedOutput(const QString& out, const std::optional<FileIdentity>& book);

enum class Placement {
    NewFile,  // made whole beside it and renamed over what is there
    InPlace,  // an existing regular file is written through; else as NewFile
};

// Writes bytes to out by the rule above, the checks made again on what is opened, or
// returns why it could not.
std::optional<QString> writeOutput(const QString& out, const QByteArray& bytes,
                                   const std::optional<FileIdentity>& book,
                                   Placement placement = Placement::NewFile);

}  // namespace fln
