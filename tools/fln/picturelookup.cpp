// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "picturelookup.h"

#include <QImage>

#include "view/picturefile.h"

namespace fln {

const PictureLookup::Answer& PictureLookup::find(const std::u16string& name)
{
    auto it = known_.find(name);
    if (it != known_.end())
        return it->second;
    Answer answer;
    const redadar::view::PictureLocation at = finder_.locate(name);
    if (at.status == redadar::view::PictureLocation::Status::Outside) {
        answer.verdict = Verdict::Outside;
    } else if (at.status == redadar::view::PictureLocation::Status::Found) {
        const QImage picture = redadar::view::loadPicture(at);
        answer.verdict = picture.isNull() ? Verdict::Unreadable : Verdict::Found;
        answer.size = picture.size();
    }
    return known_.emplace(name, answer).first->second;
}

}  // namespace fln
