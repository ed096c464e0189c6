// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "picturelookup.h"

namespace fln {

// Asks pictures_ about a name the first time and answers from known_ afterwards, failures
// included, by references that later insertions leave valid.
const PictureLookup::Answer& PictureLookup::find(const std::u16string& name)
{
    auto it = known_.find(name);
    if (it != known_.end())
        return it->second;
    using Book = redadar::view::BookPictures;
    const Book::Picture& picture = pictures_.find(name);
    Answer answer;
    answer.size = picture.size;
    // Mapped by name, not cast: the two enums list Outside and Unreadable in opposite order, so a
    // cast would swap them.
    switch (picture.verdict) {
    case Book::Verdict::Found: answer.verdict = Verdict::Found; break;
    case Book::Verdict::Missing: answer.verdict = Verdict::Missing; break;
    case Book::Verdict::Outside: answer.verdict = Verdict::Outside; break;
    case Book::Verdict::Unreadable: answer.verdict = Verdict::Unreadable; break;
    case Book::Verdict::OverBudget: answer.verdict = Verdict::OverBudget; break;
    }
    return known_.emplace(name, answer).first->second;
}

}  // namespace fln
