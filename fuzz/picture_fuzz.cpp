// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Picture lookup and reading. An even first byte: the rest, decoded as a page's text,
// is a list of picture names, one a line, looked up in a folder of pictures, links and
// things that are none; every picture found is a regular file inside the folder, links
// resolved, and one finder for all names finds what a finder for each name finds. An
// odd first byte: the rest is a picture file, read within a small budget that no
// decoding may exceed.
#include <cstddef>
#include <cstdint>
#include <fstream>

#include "bookfolder.h"
#include "check.h"
#include "document/sjis.h"
#include "qtapp.h"
#include "tests/support/referencereader.h"
#include "view/picturefile.h"

namespace {

using namespace redadar;

void lookUp(std::string_view bytes)
{
    const BookFolder& folder = BookFolder::get();
    const std::u16string text = reference::decode(bytes);
    view::PictureFinder finder(folder.docdir());
    std::size_t parts = 0;
    std::size_t from = 0;
    for (int n = 0; n < 64 && from <= text.size(); ++n) {
        const std::size_t end = std::min(text.find(u'\n', from), text.size());
        const std::u16string name = text.substr(from, end - from);
        from = end + 1;
        parts += std::count(name.begin(), name.end(), u'/')
            + std::count(name.begin(), name.end(), u'\\') + 1;

        const view::PictureLocation at = finder.locate(name);
        const std::optional<QString> alone = view::resolvePicture(folder.docdir(), name);
        check((at.status == view::PictureLocation::Status::Found) == alone.has_value());
        if (at.status == view::PictureLocation::Status::Found) {
            check(*alone == at.path);
            check(at.path.startsWith(folder.realDocdir()));
            check(QFileInfo(at.path).canonicalFilePath() == at.path);
            check(QFileInfo(at.path).isFile());
        } else {
            check(at.path.isEmpty());
        }
        if (name.find(u'\0') == std::u16string::npos && view::pictureNameLeavesFolder(name))
            check(at.status == view::PictureLocation::Status::Outside);
        // Each folder a name passes through is listed once at most.
        check(std::size_t(finder.listings()) <= parts);
    }
}

void read(std::string_view bytes)
{
    const QString path = BookFolder::get().scratch() + QStringLiteral("picture");
    {
        std::ofstream file(QFile::encodeName(path).toStdString(),
                           std::ios::binary | std::ios::trunc);
        file.write(bytes.data(), std::streamsize(bytes.size()));
    }
    constexpr qint64 kBudget = qint64(4) << 20;
    view::PictureReader reader(kBudget);
    const QImage picture =
        reader.read(view::PictureFinder(BookFolder::get().scratch()).locate(u"picture"));
    check(reader.left() >= 0);
    check(reader.decodedBytes() <= qint64(64) << 20);
    if (!picture.isNull()) {
        check(picture.format() == QImage::Format_RGB32);
        check(picture.sizeInBytes() <= kBudget);
        check(reader.left() == kBudget - picture.sizeInBytes());
    }
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    ensureQtApp();
    BookFolder::get();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::string_view rest(reinterpret_cast<const char*>(data) + 1, size - 1);
    if (data[0] % 2 == 0)
        lookUp(rest);
    else
        read(rest);
    return 0;
}
