// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#pragma once

#include <QImage>
#include <QString>

#include <map>
#include <string>
#include <utility>

#include "view/picturefile.h"

namespace redadar::view {

// The pictures a whole book names, for the tools that go through every page (the export,
// the check): each picture file is decoded at most once, however many names lead to it
// (links, case variants, folders written with '\'), and all of them together within one
// budget for the book, as a drawing has one for its page.
class BookPictures {
public:
    // The pixel bytes a book's pictures may take together.
    static constexpr qint64 kBookBudget = qint64(256) << 20;

    enum class Verdict { Found, Missing, Outside, Unreadable, OverBudget };
    struct Picture {
        Verdict verdict = Verdict::Missing;
        QSize size;    // when found
        QImage image;  // RGB32, when found and the pixels are kept
    };

    // keepPixels false: only whether each picture reads, and its size, are kept.
    explicit BookPictures(const QString& docdir, qint64 budget = kBookBudget,
                          bool keepPixels = true);
    // The same answer for every name that leads to the same file.
    const Picture& find(const std::u16string& name);

    int decodes() const { return reader_.decodes(); }
    qint64 decodedBytes() const { return reader_.decodedBytes(); }
    int listings() const { return finder_.listings(); }

private:
    PictureFinder finder_;
    PictureReader reader_;
    bool keepPixels_;
    std::map<std::u16string, const Picture*> byName_;
    std::map<std::pair<quint64, quint64>, Picture> byFile_;  // device and inode
    std::map<Verdict, Picture> none_;                         // for names with no file
};

}  // namespace redadar::view
