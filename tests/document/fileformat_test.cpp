// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "document/fileformat.h"
#include "progresscheck.h"
#include "tests/support/referencereader.h"

using namespace redadar;

namespace {

std::vector<std::u16string> segmentsOf(const std::u16string& text, const LengthTable& len)
{
    std::vector<std::u16string> out;
    std::size_t pos = 0;
    // Slot kMaxSegments may be in use, leaving no zero to stop at, so the bound is tested before
    // the slot is read.
    for (int k = 1; k <= kMaxSegments && len[k] != 0; ++k) {
        out.push_back(text.substr(pos, static_cast<std::size_t>(len[k])));
        pos += static_cast<std::size_t>(len[k]);
    }
    return out;
}

std::vector<std::u16string> scan(std::u16string_view text)
{
    reference::ScanResult r;
    // Checks only that the text was not refused; the segments are then cut out of the joined text
    // by their lengths.
    EXPECT_FALSE(reference::scanSegments(std::u16string(text), r));
    return segmentsOf(r.doctext, r.doclen);
}

// Exactly the seven head segments, without the closing head tag. The first two tags take 22 and 6
// characters, so substr(28) below gives the head from the title tag on.
const std::u16string kHead =
    u"<Redadar Document "
    u"1.0><head><title=\"T\"><wrote\"W\"><HMpages=\"2\"><HMindex=\"3\"><DATE=\"D\">";

// Fills text and lengths directly and leaves the head fields at their start values. Segments must
// not be empty, since a length of 0 is the end mark, nor longer than a signed 16-bit length can
// hold.
docstore storeOf(const std::vector<std::u16string>& segments)
{
    docstore s;
    int k = 1;
    for (const auto& seg : segments) {
        s.doctext += seg;
        s.doclen[k++] = static_cast<std::int16_t>(seg.size());
    }
    return s;
}

}  // namespace

TEST(Scan, TagsAndTextRuns)
{
    using V = std::vector<std::u16string>;
    EXPECT_EQ(scan(u"<a><b>"), (V{u"a", u"b"}));
    EXPECT_EQ(scan(u"<a>x<b>y"), (V{u"a", u"x", u"b"}));
    // The empty tag has length 0, which is the end mark, so b is no longer part of the list.
    EXPECT_EQ(scan(u"<a><><b>"), (V{u"a"}));
    // A ">" inside a text run closes a second tag from the last "<".
    EXPECT_EQ(scan(u"<a>x>y<b>"), (V{u"a", u"a>x", u"y", u"b"}));
    // Blanks, commas and quotes in a text run are kept as they stand, at both ends too.
    EXPECT_EQ(scan(u"<a>  , \"1\" <b>"), (V{u"a", u"  , \"1\" ", u"b"}));
    EXPECT_EQ(scan(u"<a>123<b>"), (V{u"a", u"123", u"b"}));
}

TEST(Scan, TellsTagsFromTextRuns)
{
    // Only the listed segments: the one after the empty tag is not part of the book.
    reference::ScanResult r;
    // The segments are a, x, b, c, c>y, z and d. The second ">" after "<c" closes another tag from
    // the same "<", so c>y counts as a tag, and z after it as a text run.
    ASSERT_FALSE(reference::scanSegments(u"<a>x<b><c>y>z<d><><e>", r));
    EXPECT_EQ(r.tags, (std::vector<bool>{true, false, true, true, true, false, true}));
}

TEST(Scan, EmptyTagEndsTheListButNotTheProgress)
{
    reference::ScanResult r;
    std::vector<std::int64_t> positions;
    EXPECT_FALSE(reference::scanSegments(u"<a><><b>tail<c>", r, [&](std::int64_t p, std::int64_t total) {
        // 15 is the length of the whole text: 3 + 2 + 3 + 4 + 3. The total counts what is scanned,
        // not what ends up in the list.
        EXPECT_EQ(total, 15);
        positions.push_back(p);
    }));
    EXPECT_EQ(r.doclen[1], 1);
    EXPECT_EQ(r.doclen[2], 0);
    EXPECT_EQ(r.doclen[3], 0);
    EXPECT_EQ(r.doctext, u"a");
    ASSERT_FALSE(positions.empty());
    // The scan goes on to the last character although the list ended at the fourth, so a progress
    // display still reaches its end.
    EXPECT_EQ(positions.back(), 15);
}

TEST(Scan, ProgressAfterEachCharacterOfASmallText)
{
    std::u16string text = u"<" + std::u16string(298, u'x') + u">";
    reference::ScanResult r;
    std::vector<std::pair<std::int64_t, std::int64_t>> calls;
    EXPECT_FALSE(
        reference::scanSegments(text, r, [&](std::int64_t p, std::int64_t t) { calls.emplace_back(p, t); }));
    ASSERT_EQ(calls.size(), 300u);
    // Positions count characters already done: the first call says 1 and the last says 300, equal
    // to the total.
    for (std::size_t i = 0; i < calls.size(); ++i)
        EXPECT_EQ(calls[i], std::make_pair(std::int64_t(i + 1), std::int64_t(300)));
}

TEST(Scan, ProgressOfALargeTextShowsEveryPercentageAndBarWidth)
{
    // 4000 times 206 characters and 5 more make 824,005, so the upper bound below allows less than
    // one call for every twelve characters.
    std::u16string text;
    for (int i = 0; i < 4000; ++i)
        text += u"<font>" + std::u16string(200, u'あ');
    text += u"<end>";
    const std::int64_t L = static_cast<std::int64_t>(text.size());
    reference::ScanResult r;
    std::vector<std::int64_t> positions;
    ASSERT_FALSE(reference::scanSegments(text, r, [&](std::int64_t p, std::int64_t total) {
        EXPECT_EQ(total, L);
        positions.push_back(p);
    }));
    // Far fewer calls than characters, in order, ending at the last character.
    EXPECT_LE(positions.size(), 65537u);
    EXPECT_GE(positions.size(), 3736u);
    // Fewer calls must not cost visible steps: the positions reported are checked against the
    // total for that.
    test::expectEveryStepShown(positions, L);
}

TEST(ScanBook, HeadFieldsByFixedOffsets)
{
    docstore s;
    ASSERT_FALSE(reference::scanBook(kHead + u"</head>", s));
    EXPECT_EQ(s.hversion, u"Redadar Document 1.0");
    EXPECT_EQ(s.htitle, u"T");
    EXPECT_EQ(s.hwrote, u"W");
    EXPECT_EQ(s.hpages, u"2");
    EXPECT_EQ(s.hitems, u"3");
    EXPECT_EQ(s.hdate, u"D");

    // Fields come by position only, quotes inside them kept, empty values empty.
    docstore t;
    // The title's value starts after the 7 characters of title=" and ends before the segment's
    // last character, so the inner quote belongs to it. The second segment is "y" here, so its
    // text is not required to be "head".
    ASSERT_FALSE(
        reference::scanBook(u"<X><y><title=\"a\"b\"><wrote\"\"><HMpages=\"\"><HMindex=\"\"><DATE=\"\">", t));
    EXPECT_EQ(t.hversion, u"X");
    EXPECT_EQ(t.htitle, u"a\"b");
    EXPECT_TRUE(t.hwrote.empty() && t.hpages.empty() && t.hitems.empty() && t.hdate.empty());
}

TEST(ScanBook, RefusalsLeaveAFilledStoreUnchanged)
{
    const std::u16string longSeg(32767, u'x');
    std::u16string many = kHead;
    for (int i = 0; i < 9994; ++i)
        many += u"<s>";
    // Each text breaks one rule. The long version and head tags are each within the limit, but
    // together they have 32000 + 767 = 32767 characters, one more than the first two segments may
    // have.
    const std::u16string cases[] = {
        u"",           // empty
        u"text<a>",    // text before the first tag
        u">" + kHead,  // ">" before the first tag
        u"<a><b><c>",  // fewer than seven segments
        u"<v><head><title=\"\"><wrote\"\"><HMpages=\"\"><><DATE=\"\">",  // list ends in the head
        u"<v><head><title=\"><wrote\"\"><HMpages=\"\"><HMindex=\"\"><DATE=\"\">",  // title short
        u"<v><head><title=\"\"><wrote\"><HMpages=\"\"><HMindex=\"\"><DATE=\"\">",  // author short
        u"<v><head><title=\"\"><wrote\"\"><HMpages=\"><HMindex=\"\"><DATE=\"\">",  // pages short
        u"<v><head><title=\"\"><wrote\"\"><HMpages=\"\"><HMindex=\"><DATE=\"\">",  // items short
        u"<v><head><title=\"\"><wrote\"\"><HMpages=\"\"><HMindex=\"\"><DATE=\">",  // date short
        u"<" + std::u16string(32000, u'v') + u"><" + std::u16string(767, u'h') + u">"
            + kHead.substr(28),
        kHead + u"<" + longSeg + u"y>",      // a segment over 32767
        kHead + u"<a>" + longSeg + u"z<b>",  // a text run over 32767
        many + u"<one too many>",            // 10001 segments
        u"<a<b>" + kHead,                    // text run with no ">" before it
    };
    // Starting from a filled store shows a refusal that clears it or writes part of the new book
    // before finding the error; an empty store would hide that.
    docstore filled;
    ASSERT_FALSE(reference::scanBook(kHead + u"<index><x></index>", filled));
    filled.docdir = u"/old/";
    for (const auto& text : cases) {
        docstore s = filled;
        const auto refusal = reference::scanBook(text, s);
        ASSERT_TRUE(refusal) << text.size();
        // A refusal has to carry a text, not just the fact that it happened.
        EXPECT_FALSE(refusal->empty());
        EXPECT_EQ(s.doctext, filled.doctext);
        EXPECT_EQ(s.doclen, filled.doclen);
        EXPECT_EQ(s.htitle, filled.htitle);
        EXPECT_EQ(s.hversion, filled.hversion);
    }
}

TEST(ScanBook, LimitsThatStillRead)
{
    // 10000 segments exactly, the longest segment, and the longest first two segments.
    std::u16string many = kHead;
    // Seven head segments and 9993 more fill the table to its last slot.
    for (int i = 0; i < 9993; ++i)
        many += u"<s>";
    docstore s;
    ASSERT_FALSE(reference::scanBook(many, s));
    EXPECT_EQ(segmentCount(s.doclen), 10000);
    // An empty tag after slot 10000 ends nothing more.
    ASSERT_FALSE(reference::scanBook(many + u"<>", s));
    EXPECT_EQ(segmentCount(s.doclen), 10000);

    docstore t;
    // Slot 8 is the first after the head, and 32767 is the largest value its signed 16-bit length
    // can hold.
    ASSERT_FALSE(reference::scanBook(kHead + u"<" + std::u16string(32767, u'x') + u">", t));
    EXPECT_EQ(t.doclen[8], 32767);

    docstore u;
    // 32762 + 4 = 32766 is the most the first two segments may have together, although each alone
    // may have more than its share here.
    ASSERT_FALSE(reference::scanBook(u"<" + std::u16string(32762, u'v') + u"><head>" + kHead.substr(28), u));
    EXPECT_EQ(u.doclen[1] + u.doclen[2], 32766);
}

TEST(Writer, SegmentsToLines)
{
    // Bare before "/font", in brackets otherwise; the last segment always in brackets.
    const docstore s = storeOf(
        {u"font a", u"text, \"q\"", u"/font", u"font b", u"/font", u"run", u"p al", u"last"});
    // What follows decides, not the segment's own text: "font b" stands bare because "/font" comes
    // next. Reading it back gives the same segment, now as a text run.
    EXPECT_EQ(reference::bookLines(s),
              u"<font a>\r\ntext, \"q\"\r\n</font>\r\nfont b\r\n</font>\r\n<run>\r\n<p "
              u"al>\r\n<last>\r\n");
    EXPECT_TRUE(reference::bookLines(docstore{}).empty());
    // Filled beforehand to show that the output is replaced, not added to, even when there is
    // nothing to write.
    std::string bytes = "x";
    EXPECT_FALSE(encodeBook(docstore{}, bytes));
    EXPECT_TRUE(bytes.empty());
}

TEST(Writer, NoTwoBareLinesInARowAndNoBareFirstLine)
{
    // "/font" before "/font" would be bare after a bare text run and join it on reading.
    const docstore s = storeOf({u"v", u"/font", u"font", u"text", u"/font", u"/font", u"/page 1"});
    // "/font" in slot 5 gets brackets although another "/font" follows, because "text" before it
    // is bare. "v" gets them as the first line: text before the first tag is refused on reading.
    EXPECT_EQ(reference::bookLines(s),
              u"<v>\r\n</font>\r\n<font>\r\ntext\r\n</font>\r\n</font>\r\n</page 1>\r\n");
}

TEST(Writer, WritingAndReadingBackGivesTheSameSegments)
{
    const std::vector<std::u16string> segs = {
        u"Redadar Document 1.0",
        u"head",
        u"title=\"題\"",
        u"wrote\"\"",
        u"HMpages=\"1\"",
        u"HMindex=\"0\"",
        u"DATE=\"\"",
        u"/head",
        u"index",
        u"  leading blanks",
        u"p al",
        u"font x",
        u"/font",
        u"font color=\"#000000\" size=\"12\"",
        u"12345",
        u"/font",
        u"/index",
        u"\xDC80 escape",
    };
    const docstore s = storeOf(segs);
    // The line ends are the writer's layout and no part of a segment, so they are taken out before
    // the text is scanned again.
    std::u16string joined;
    for (char16_t c : reference::bookLines(s))
        if (c != u'\r' && c != u'\n')
            joined += c;
    docstore back;
    ASSERT_FALSE(reference::scanBook(joined, back));
    // The lists are compared by text, because a bare segment such as "font x" comes back as a text
    // run where it may have been a tag.
    EXPECT_EQ(segmentsOf(back.doctext, back.doclen), segs);
}

TEST(Writer, TenThousandSegments)
{
    docstore s;
    // Odd slots hold "/font" and even slots "t", so the two kinds of line alternate through the
    // full table. Slot 10000 is even and has no slot after it to look at.
    for (int k = 1; k <= kMaxSegments; ++k) {
        s.doctext += k % 2 ? u"/font" : u"t";
        s.doclen[k] = static_cast<std::int16_t>(k % 2 ? 5 : 1);
    }
    const std::u16string lines = reference::bookLines(s);
    std::size_t count = 0;
    // Each segment takes one line, so the line ends count the segments; the search goes on 2
    // characters further, past the line end just found.
    for (std::size_t at = lines.find(u"\r\n"); at != std::u16string::npos;
         at = lines.find(u"\r\n", at + 2))
        ++count;
    EXPECT_EQ(count, 10000u);
    // Segment 10000 is "t" with no segment after it.
    EXPECT_TRUE(lines.ends_with(u"</font>\r\n<t>\r\n"));
}

TEST(Writer, AStrayLeadByteDoesNotJoinTheNextCharacter)
{
    // 0x8D followed by a line end is no character; joined, 0x8D "T" would be one.
    std::u16string joined;
    reference::decodeJoined("<v><head><title=\"\"><wrote\"\"><HMpages=\"\"><HMindex=\"\"><DATE=\"\"><a>"
                       "\x8d\nText</font>",
                       joined);
    docstore s;
    ASSERT_FALSE(reference::scanBook(joined, s));
    std::string bytes;
    ASSERT_FALSE(encodeBook(s, bytes));
    // The writer puts the line end back after the stray byte, inside the text run, since the
    // joined text no longer holds it.
    EXPECT_NE(bytes.find("\x8d\r\nText\r\n</font>"), std::string::npos);
    std::u16string again;
    reference::decodeJoined(bytes, again);
    docstore back;
    ASSERT_FALSE(reference::scanBook(again, back));
    // The same text and lengths after a second reading show that the byte and the "T" stayed two
    // characters.
    EXPECT_EQ(back.doctext, s.doctext);
    EXPECT_EQ(back.doclen, s.doclen);
}

TEST(Writer, ReportsWhatShiftJisCannotHold)
{
    const docstore s = storeOf({u"ok", u"bad €"});
    std::string bytes;
    const auto error = encodeBook(s, bytes);
    ASSERT_TRUE(error);
    EXPECT_EQ(error->character, u'€');
    // The position counts from 0 through the joined text of all segments: "ok" takes 0 and 1, "bad
    // " takes 2 to 5, so the sign is at 6 and not at 4.
    EXPECT_EQ(error->position, 6u);
}
