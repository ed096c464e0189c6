// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "view/bookpictures.h"

#include <sys/stat.h>
#include <unistd.h>

#include "view/openedfolder.h"

namespace redadar::view {

// Turns a picture name into a lasting answer through two caches. find() looks in byName_, then has
// finder_ locate the name, and keys the file by device and inode in byFile_, so reader_ runs once
// per file. Names that lead to no such key share the entries of none_, which the constructor fills
// beforehand. byName_ holds pointers into these two maps, valid because map nodes don't move, so
// their entries must not be erased while names point at them.
BookPictures::BookPictures(const QString& docdir, qint64 budget, bool keepPixels)
    : finder_(docdir)
    , reader_(budget)
    , keepPixels_(keepPixels)
{
    for (const Verdict v : {Verdict::Missing, Verdict::Outside, Verdict::Unreadable})
        none_[v].verdict = v;
}

const BookPictures::Picture& BookPictures::find(const std::u16string& name)
{
    if (const auto known = byName_.find(name); known != byName_.end())
        return *known->second;
    const PictureLocation at = finder_.locate(name);
    const Picture* answer = &none_[Verdict::Missing];
    struct stat st {};
    if (at.status == PictureLocation::Status::Outside) {
        answer = &none_[Verdict::Outside];
    } else if (at.status == PictureLocation::Status::Found) {
        // The file's identity, taken from the file as the reader opens it: beneath the folder.
        const int fd = at.folder ? at.folder->openFile(at.inside) : -1;
        const bool known = fd >= 0 && ::fstat(fd, &st) == 0;
        if (fd >= 0)
            ::close(fd);
        if (!known) {
            answer = &none_[Verdict::Unreadable];
        } else {
            const auto file = std::pair(quint64(st.st_dev), quint64(st.st_ino));
            auto it = byFile_.find(file);
            if (it == byFile_.end()) {
                Picture picture;
                picture.image = reader_.read(at);
                // A null image can mean either failure, so overBudget() is asked right after the
                // read; the failure is stored too and not tried again.
                picture.verdict = !picture.image.isNull() ? Verdict::Found
                    : reader_.overBudget()                ? Verdict::OverBudget
                                                          : Verdict::Unreadable;
                // The size is taken first, since clearing the image would lose it.
                picture.size = picture.image.size();
                if (!keepPixels_)
                    picture.image = QImage();
                it = byFile_.emplace(file, std::move(picture)).first;
            }
            answer = &it->second;
        }
    }
    byName_.emplace(name, answer);
    return *answer;
}

}  // namespace redadar::view
