// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QByteArray>
#include <QString>

#include <vector>

#include "tests/support/print.h"

// Reading an exported book back: its entries, and the blocks of a page's body.
namespace redadar::test::epubfile {

struct Entry {
    QString name;
    QByteArray data;
    bool stored = false;  // kept uncompressed
    unsigned mode = 0;    // the file type and permissions unzip gives it, when recorded
};

// In the archive's order; empty when it cannot be read.
std::vector<Entry> entries(const QString& path);

// The data of the named entry; empty when there is none.
QByteArray data(const std::vector<Entry>& entries, const QString& name);

// One child of <body>: a paragraph or a division with an image.
struct Block {
    QString element;  // "p" or "div"
    QString classes;
    QString text;  // p: its text; a <br/> alone gives "\n"
    QString src;   // div: the image
    int width = 0;
    int height = 0;
};

// The body's blocks; error is set when the document is not well-formed XML.
std::vector<Block> blocks(const QByteArray& xhtml, QString* error);

// The text of the first element with the name (ignoring its prefix), or of every one
// joined with '|'.
QString elementText(const QByteArray& xml, const QString& localName);

}  // namespace redadar::test::epubfile
