#!/usr/bin/env python3
# SPDX-License-Identifier: MIT
# SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#
# Writes the sample book sample.fln (Shift-JIS, CR LF, one segment a line as the
# program's writer lays it out) and its two 24-bit BMP pictures into this folder.
# Run it again after editing the text; `fln check sample.fln` must find no problem.

import os
import struct

HERE = os.path.dirname(os.path.abspath(__file__))


def align(letter):
    return 'p align="%s"' % letter


def font(size):
    # The size sits at characters 28 and 29 of the tag.
    tag = 'font color="#000000" size="%2d"' % size
    assert tag[27:29] == "%2d" % size
    return tag


def element(size, text):
    return [font(size), text, "/font"]


def picture(name, height, width):
    return ['img src="%s" height="%d" width="%d"' % (name, height, width)]


INDEX = (
    [align("c")]
    + element(16, "庭の一年")
    + element(12, "一　春の庭")
    + element(12, "二　夏の庭")
    + element(12, "三　秋の庭")
    + element(12, "四　冬の庭")
    + element(12, "五　ふたたび春")
    + [align("r")]
    + element(12, "矢印で頁をめくってください")
)

PAGES = [
    [align("c")]
    + element(16, "一　春の庭")
    + [align("l")]
    + element(12, "三月の終わり、庭の隅の梅がようやく白い花を開いた。"
                  "冷たい風の中にも、どこか甘い匂いがまじっている。")
    + [align("c")]
    + picture("garden.bmp", 90, 120)
    + [align("l")]
    + element(12, "土をやわらかく耕し、小さな畝を三本つくる。一本目には豆、"
                  "二本目には菜の花、三本目には何を蒔くか、まだ決めていない。")
    + [align("r")]
    + element(12, "三月二十八日　晴れ"),

    [align("c")]
    + element(16, "二　夏の庭")
    + [align("l")]
    + element(14, "朝顔の季節")
    + element(12, "夜明けとともに朝顔が青く開き、昼前にはもうしぼんでしまう。"
                  "毎朝、花の数を数えるのが楽しみになった。")
    + element(12, "夕方、如雨露で水をやると、乾いた土が小さな音を立てて水を吸いこむ。"
                  "遠くで蝉がまだ鳴いている。")
    + [align("r")]
    + element(12, "七月二十日　夕立のあと"),

    [align("c")]
    + element(16, "三　秋の庭")
    + [align("l")]
    + element(12, "柿の実が色づき、枝が重そうにしなっている。"
                  "鳥たちも実が熟れるのを待っているらしい。")
    + element(12, "落ち葉を集めて小さな山にすると、その下で虫たちが冬の支度を始める。"
                  "夜になると草むらで鈴のような声がする。")
    + [align("r")]
    + element(12, "十月十五日　くもり"),

    [align("c")]
    + element(16, "四　冬の庭")
    + [align("l")]
    + element(12, "ひと晩で庭は真っ白になった。足あとをつけるのがもったいなくて、"
                  "しばらく窓から眺めていた。")
    + [align("c")]
    + picture("snow.bmp", 80, 120)
    + [align("l")]
    + element(12, "雪の下でも、球根は春を待って静かに眠っている。")
    + [align("r")]
    + element(12, "一月九日　雪"),

    [align("c")]
    + element(16, "五　ふたたび春")
    + [align("l")]
    + element(12, "梅が散るころ、三本目の畝に何を蒔くかをようやく決めた。"
                  "去年の秋に拾った、名前のわからない種である。")
    + element(12, "どんな芽が出るのか、だれにもわからない。それでこそ庭は面白い。")
    + [align("c")]
    + element(10, "おわり"),
]


def book_segments():
    head = [
        "Redadar Document 1.0",
        "head",
        'title="庭の一年"',
        'wrote"名もなき庭師"',
        'HMpages="%d"' % len(PAGES),
        'HMindex="5"',
        'DATE="2026年4月1日"',
        "/head",
    ]
    segments = head + ["index"] + INDEX + ["/index"]
    for number, page in enumerate(PAGES, start=1):
        segments += ["page %d" % number] + page + ["/page %d" % number]
    return segments


def book_bytes(segments):
    lines = []
    for k, segment in enumerate(segments):
        assert "<" not in segment and ">" not in segment
        following = segments[k + 1] if k + 1 < len(segments) else None
        lines.append(segment if following == "/font" else "<%s>" % segment)
    return "".join(line + "\r\n" for line in lines).encode("cp932")


def bmp24(width, height, pixel):
    """A bottom-up 24-bit BMP; pixel(x, y) gives (r, g, b) with y from the top."""
    stride = (width * 3 + 3) & ~3
    rows = []
    for y in range(height - 1, -1, -1):
        row = bytearray()
        for x in range(width):
            r, g, b = pixel(x, y)
            row += bytes((b, g, r))
        rows.append(bytes(row) + b"\0" * (stride - width * 3))
    data = b"".join(rows)
    header = struct.pack("<2sIHHI", b"BM", 54 + len(data), 0, 0, 54)
    info = struct.pack("<IiiHHIIiiII", 40, width, height, 1, 24, 0, len(data), 2835, 2835, 0, 0)
    return header + info + data


def inside(x, y, cx, cy, r):
    return (x - cx) ** 2 + (y - cy) ** 2 <= r * r


def garden(x, y):
    # A tree with a round crown, two flowers and the sun over a green bed.
    if inside(x, y, 100, 16, 9):
        return (250, 200, 60)
    if 32 <= x <= 38 and 40 <= y <= 70:
        return (120, 80, 40)
    if inside(x, y, 35, 32, 18):
        return (40, 140, 60)
    for cx in (70, 86):
        if inside(x, y, cx, 62, 4):
            return (220, 60, 90) if cx == 70 else (240, 220, 40)
        if x == cx and 66 <= y <= 72:
            return (60, 150, 60)
    if y >= 70:
        return (90, 170 - (y - 70), 70)
    return (150 + y, 200 + y // 2, 250)


def snow(x, y):
    # A snowman under falling snow; the tag shows only the left 120 x 80.
    if inside(x, y, 50, 62, 14) or inside(x, y, 50, 38, 10):
        return (250, 250, 252)
    if inside(x, y, 50, 28, 1) or inside(x, y, 46, 36, 1) or inside(x, y, 54, 36, 1):
        return (30, 30, 30)
    if 44 <= x <= 56 and 24 <= y <= 28:
        return (40, 40, 60)
    if y >= 72:
        return (235, 240, 248)
    if (x * 7 + y * 13) % 37 == 0:
        return (255, 255, 255)
    return (110 + y // 2, 130 + y // 2, 170 + y // 2)


def main():
    with open(os.path.join(HERE, "sample.fln"), "wb") as f:
        f.write(book_bytes(book_segments()))
    with open(os.path.join(HERE, "garden.bmp"), "wb") as f:
        f.write(bmp24(120, 90, garden))
    with open(os.path.join(HERE, "snow.bmp"), "wb") as f:
        f.write(bmp24(160, 100, snow))


if __name__ == "__main__":
    main()
