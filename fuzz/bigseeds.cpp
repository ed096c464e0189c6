// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
//
// Writes seed books at and just past the reader's limits into the folder given, so
// that the large-input runs start where the limits are: 10000 segments and one more,
// a segment of 32767 characters and one more, head segments of 32766, a page naming
// thousands of missing pictures in folders, and a page of many long font elements.
#include <cstdio>
#include <fstream>
#include <string>

namespace {

const std::string kHead =
    "<Redadar Document 1.0>\r\n<head>\r\n<title=\"big\">\r\n<wrote\"\">\r\n<HMpages=\"1\">\r\n"
    "<HMindex=\"1\">\r\n<DATE=\"\">\r\n</head>\r\n";
const std::string kFont = "<font color=\"#000000\" size=\"12\">\r\n";
const std::string kWide = "\x8E\x9A";  // one full-width character

std::string repeat(const std::string& s, int n)
{
    std::string out;
    for (int i = 0; i < n; ++i)
        out += s;
    return out;
}

// A book of exactly segments segments: the head, "/head", the index and its end, and
// image tags between them.
std::string withSegments(int segments)
{
    std::string book = kHead + "<index>\r\n";
    for (int k = 10; k < segments; ++k)
        book += "<img src=\"garden.bmp\" height=\"9\" width=\"12\">\r\n";
    return book + "</index>\r\n";
}

std::string longText(int characters)
{
    return kHead + "<index>\r\n" + kFont + repeat(kWide, characters)
        + "\r\n</font>\r\n</index>\r\n";
}

std::string longHead(int characters)
{
    return "<" + std::string(std::size_t(characters), 'v') + ">\r\n<"
        + std::string(std::size_t(characters), 'h') + ">\r\n" + kHead.substr(kHead.find("<title"));
}

std::string missingPictures(int count)
{
    std::string book = kHead + "<index>\r\n<p align=\"c\">\r\n";
    for (int i = 0; i < count; ++i)
        book += "<img src=\""
            + std::string(i % 3 == 0       ? "Sub\\"
                              : i % 3 == 1 ? "up\\"
                                           : "")
            + "missing" + std::to_string(i) + ".bmp\" height=\"1\" width=\"1\">\r\n";
    return book + "</index>\r\n";
}

std::string tallPage(int elements, int characters)
{
    std::string book = kHead + "<index>\r\n</index>\r\n<page 1>\r\n";
    for (int i = 0; i < elements; ++i)
        book +=
            kFont + std::string(std::size_t(characters), char('a' + i % 26)) + "\r\n</font>\r\n";
    return book + "</page 1>\r\n";
}

}  // namespace

int main(int argc, char** argv)
{
    if (argc != 2) {
        std::fprintf(stderr, "usage: bigseeds FOLDER\n");
        return 2;
    }
    const std::string folder = argv[1];
    const struct {
        const char* name;
        std::string bytes;
    } seeds[] = {
        {"segments-10000.fln", withSegments(10000)},
        {"segments-10001.fln", withSegments(10001)},
        {"text-32767.fln", longText(32767)},
        {"text-32768.fln", longText(32768)},
        {"head-32766.fln", longHead(32766)},
        {"head-32767.fln", longHead(32767)},
        {"missing-pictures.fln", missingPictures(5000)},
        {"tall-page.fln", tallPage(300, 1000)},
    };
    for (const auto& seed : seeds) {
        std::ofstream out(folder + "/" + seed.name, std::ios::binary | std::ios::trunc);
        out.write(seed.bytes.data(), std::streamsize(seed.bytes.size()));
        if (!out) {
            std::fprintf(stderr, "bigseeds: cannot write %s\n", seed.name);
            return 1;
        }
    }
    return 0;
}
