// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include "document/markup.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "document/segments.h"

namespace redadar {
namespace {

TEST(Markup, HeadFieldTable)
{
    // The shortest segments with an empty value, and the longest values within 32767.
    struct Row {
        HeadField field;
        std::u16string_view segment;
        int slot;
        std::size_t longest;
    };
    // In each row the empty segment and the longest value add up to 32767: 8 + 32759 for the
    // title, 10 + 32757 for the pages.
    for (const Row& r : {Row{HeadField::Title, u"title=\"\"", 3, 32759},
                         Row{HeadField::Author, u"wrote\"\"", 4, 32760},
                         Row{HeadField::Pages, u"HMpages=\"\"", 5, 32757},
                         Row{HeadField::Items, u"HMindex=\"\"", 6, 32757},
                         Row{HeadField::Date, u"DATE=\"\"", 7, 32760}}) {
        EXPECT_EQ(headSegmentText(r.field, u""), r.segment);
        EXPECT_EQ(shortestHeadSegment(r.field), r.segment.size());
        EXPECT_EQ(headSegment(r.field), r.slot);
        EXPECT_EQ(longestHeadValue(r.field), r.longest);
        // Read back by position alone: quotes inside the value stay.
        EXPECT_EQ(headValue(r.field, headSegmentText(r.field, u"a\"b")), u"a\"b");
        EXPECT_EQ(headValue(r.field, r.segment), u"");
    }
}

TEST(Markup, TagKindsByTheFirstFourCharacters)
{
    // Only the first four characters count, in exact case. The fourth character of a picture tag
    // must be a blank, so "imgs" is not one, while "fontsize" is a font tag whatever follows.
    // Shorter segments match nothing.
    const std::vector<std::pair<std::u16string_view, TagKind>> cases = {
        {u"p al     c", TagKind::Alignment},
        {u"p al", TagKind::Alignment},
        {u"img src=\"a\"", TagKind::Picture},
        {u"img ", TagKind::Picture},
        {u"imgs", TagKind::Other},
        {u"font", TagKind::Font},
        {u"fontsize", TagKind::Font},
        {u"Font", TagKind::Other},
        {u"/font", TagKind::Other},
        {u"fon", TagKind::Other},
        {u"", TagKind::Other},
    };
    for (const auto& [segment, kind] : cases)
        EXPECT_EQ(tagKind(segment), kind) << std::string(segment.begin(), segment.end());
}

TEST(Markup, AlignmentLetterIsTheTenthCharacter)
{
    // Four characters, any five, then the letter, so it is at index 9. What stands between or
    // after does not matter, but a capital letter gives no alignment.
    EXPECT_EQ(alignmentOf(u"p al     l"), Alignment::Left);
    EXPECT_EQ(alignmentOf(u"p alxxxxxc tail"), Alignment::Centre);
    EXPECT_EQ(alignmentOf(u"p al12345r"), Alignment::Right);
    EXPECT_EQ(alignmentOf(u"p al     L"), std::nullopt);
    EXPECT_EQ(alignmentOf(u"p al    c"), std::nullopt);  // nine characters
    EXPECT_EQ(alignmentOf(u"p al"), std::nullopt);
}

TEST(Markup, SizeFieldReadsOnPastTheTag)
{
    // The size is the two characters at index 27, after 4 + 23 others. In font color="#000000"
    // size="12" that is just where the 12 stands.
    const std::u16string tag = u"font" + std::u16string(23, u'-') + u"12";
    EXPECT_EQ(sizeField(tag), u"12");
    EXPECT_EQ(sizeField(tag + u"tail"), u"12");
    // A tag that ends within or before the field gives what is there, down to nothing, instead of
    // reading past the end.
    EXPECT_EQ(sizeField(tag.substr(0, 28)), u"1");
    EXPECT_EQ(sizeField(tag.substr(0, 4)), u"");
}

TEST(Markup, PictureNameAndValues)
{
    const std::u16string_view tag = u"img src=\"a.bmp\" height=\"120\" width=\"160\"";
    // The name starts after the 9 characters of img src=" and ends at the next quote.
    EXPECT_EQ(pictureName(tag).text, u"a.bmp");
    EXPECT_TRUE(pictureName(tag).closed);
    const TagValue h = tagValue(tag, kHeightWord);
    EXPECT_TRUE(h.word);
    EXPECT_TRUE(h.value.closed);
    EXPECT_EQ(h.value.text, u"120");
    EXPECT_EQ(tagValue(tag, kWidthWord).value.text, u"160");

    // Without its closing quote a name or value runs to the tag's end.
    EXPECT_EQ(pictureName(u"img src=\"a.bmp").text, u"a.bmp");
    EXPECT_FALSE(pictureName(u"img src=\"a.bmp").closed);
    // Eight characters end before the name's place, so it is empty.
    EXPECT_EQ(pictureName(u"img src=").text, u"");
    const TagValue open = tagValue(u"img src=\"a\" height=\"7", kHeightWord);
    EXPECT_EQ(open.value.text, u"7");
    EXPECT_FALSE(open.value.closed);

    // A missing word reads from position offset - 1: character 7 for height.
    const TagValue missing = tagValue(u"img src=\"abc\" x", kHeightWord);
    // The value is filled even when the word is missing, so a caller must look at word to know
    // whether it was found. Here character 7 is "=", and the quote right after it closes the
    // value.
    EXPECT_FALSE(missing.word);
    EXPECT_EQ(missing.value.text, u"=");
    EXPECT_TRUE(missing.value.closed);
    // The tag ends before the place to read from, which gives an empty value.
    EXPECT_EQ(tagValue(u"img", kWidthWord).value.text, u"");
}

TEST(Markup, PageMarkers)
{
    EXPECT_EQ(pageOpening(3), u"page 3");
    EXPECT_EQ(pageClosing(3), u"/page 3");
    // The number brings its own first character: the minus takes the place of the blank.
    EXPECT_EQ(pageOpening(-2), u"page-2");
}

// Collects the segment texts in walking order as strings, so that whole lists can be compared.
std::vector<std::u16string> texts(const Segments& segments)
{
    std::vector<std::u16string> out;
    for (const Segment& s : segments)
        out.emplace_back(s.text);
    return out;
}

TEST(Segments, WalkStopsAtTheFirstZero)
{
    LengthTable lengths{};
    lengths[1] = 2;
    lengths[2] = 3;
    lengths[3] = 1;
    lengths[5] = 4;  // after the end mark: never reached
    const std::u16string text = u"abcdefgXYZW";
    const Segments segments(text, lengths);
    EXPECT_EQ(texts(segments), (std::vector<std::u16string>{u"ab", u"cde", u"f"}));

    std::vector<std::pair<int, std::int64_t>> places;
    for (const Segment& s : segments)
        places.emplace_back(s.slot, s.pos);
    // Slots count from 1 and positions from 0; each position is the sum of the lengths before it:
    // 0, 2, 2 + 3.
    EXPECT_EQ(places, (std::vector<std::pair<int, std::int64_t>>{{1, 0}, {2, 2}, {3, 5}}));

    const Segment first = *segments.begin();
    EXPECT_TRUE(segments.followed(first));
    EXPECT_EQ(segments.after(first), u"cde");
    const Segment last = *std::next(segments.begin(), 2);
    // Slot 4 is zero, so nothing follows slot 3, even though slot 5 has a length.
    EXPECT_FALSE(segments.followed(last));
    EXPECT_EQ(segments.after(last), u"");
}

TEST(Segments, TextsAreCutAtTheTextsEnd)
{
    // A page's sentinel lies past the end of its text, as page selection leaves it.
    LengthTable lengths{};
    lengths[1] = 4;
    lengths[2] = 6;
    const Segments segments(u"font", lengths);
    const std::vector<Segment> all(segments.begin(), segments.end());
    ASSERT_EQ(all.size(), 2u);
    // The length stays as the table has it while the text is cut, so the two may differ: the
    // segment starts at 4, the end of the text, and has no characters left. Code that needs
    // characters must go by the text's size.
    EXPECT_EQ(all[1].length, 6);
    EXPECT_EQ(all[1].text, u"");
    EXPECT_EQ(segments.after(all[0]), u"");
}

TEST(Segments, NothingFollowsSlot10000)
{
    LengthTable lengths;
    // No slot is zero, so the walk has to end by the size of the table. Slot 0 is filled too but
    // must not be walked, or the count would be 10001.
    lengths.fill(1);
    const std::u16string text(kMaxSegments, u'x');
    const Segments segments(text, lengths);
    int count = 0;
    Segment last;
    for (const Segment& s : segments) {
        ++count;
        last = s;
    }
    EXPECT_EQ(count, kMaxSegments);
    EXPECT_EQ(last.slot, kMaxSegments);
    // There is no slot 10001, so the answer must come from the slot number and not from reading
    // the next length.
    EXPECT_FALSE(segments.followed(last));
}

}  // namespace
}  // namespace redadar
