// SPDX-License-Identifier: MIT
// SPDX-FileCopyrightText: 2026 The Redadar Doravi developers
#include <gtest/gtest.h>

#include <climits>

#include "document/docstore.h"
#include "document/fileformat.h"
#include "tests/support/referencereader.h"

using namespace redadar;

namespace {

// A std::u16string rather than a literal, because two string literals cannot be added with + in
// the expected texts below.
const std::u16string Q = u"\"";

// A store filled as the reader fills it.
docstore readStore(std::u16string_view text)
{
    // EXPECT and not ASSERT, since a fatal assertion returns without a value and so needs a void
    // function. A refusal is the result that converts to true, so false here means the text was
    // read.
    docstore s;
    EXPECT_FALSE(reference::scanBook(std::u16string(text), s));
    return s;
}

std::u16string segment(const docstore& s, int k)
{
    // Segments lie end to end in doctext with no separator, so the start of segment k is the sum
    // of the lengths in slots 1 to k - 1. With lengths 20, 4 and 8, segment 3 starts at 24. Slot 0
    // is not counted.
    std::size_t pos = 0;
    for (int i = 1; i < k; ++i)
        pos += static_cast<std::size_t>(s.doclen[i]);
    return s.doctext.substr(pos, static_cast<std::size_t>(s.doclen[k]));
}

}  // namespace

TEST(Docstore, StartValues)
{
    docstore s;
    EXPECT_TRUE(s.doctext.empty());
    EXPECT_TRUE(s.hversion.empty());
    EXPECT_TRUE(s.hpages.empty());
    EXPECT_EQ(s.pageno, 0);
    EXPECT_EQ(s.vheight, 0);
    EXPECT_TRUE(s.docdir.empty());
    // The tables run up to and including slot kMaxSegments. ASSERT stops at the first wrong slot
    // instead of reporting thousands of them.
    for (int k = 0; k <= kMaxSegments; ++k) {
        ASSERT_EQ(s.doclen[k], 0);
        ASSERT_EQ(s.pagelen[k], 0);
    }
    EXPECT_EQ(s.mixrgb, (std::array<std::uint8_t, 4>{0, 0, 0, 0}));
    EXPECT_EQ(segmentCount(s.doclen), 0);
}

TEST(Docstore, SinkiEmptiesTheDocumentAndKeepsThePageState)
{
    docstore s = readStore(u"<v><head><title=\"T\"><wrote\"A\"><HMpages=\"3\"><HMindex=\"1\"><DATE="
                           u"\"D\"><index><x></index>");
    // These values all differ from the start values, so that a reset shows. The page's text and
    // lengths must go with the document, while page number, height, directory and colours must
    // survive.
    s.pagetext = u"x";
    s.pagelen[1] = 1;
    s.pageno = 4;
    s.vheight = 99;
    s.docdir = u"/books/";
    s.mixrgb[1] = 7;
    sinki(s);
    EXPECT_TRUE(s.doctext.empty());
    EXPECT_TRUE(s.pagetext.empty());
    EXPECT_EQ(s.doclen[1], 0);
    EXPECT_EQ(s.pagelen[1], 0);
    EXPECT_EQ(segmentCount(s.doclen), 0);
    // The version is not emptied like the other head fields: the "v" that was read gives way to
    // the program's own version text.
    EXPECT_EQ(s.hversion, u"Redadar Document 1.0");
    EXPECT_TRUE(s.htitle.empty() && s.hwrote.empty() && s.hpages.empty() && s.hitems.empty()
                && s.hdate.empty());
    EXPECT_EQ(s.pageno, 4);
    EXPECT_EQ(s.vheight, 99);
    EXPECT_EQ(s.docdir, u"/books/");
    EXPECT_EQ(s.mixrgb[1], 7);
}

TEST(Docstore, SetheadOnAnEmptyStore)
{
    docstore s;
    ASSERT_TRUE(sethead(s, {}));
    EXPECT_EQ(s.doctext,
              u"Redadar Document 1.0"
              u"head"
              u"title="
                  + Q + Q + u"wrote" + Q + Q + u"HMpages=" + Q + Q + u"HMindex=" + Q + Q + u"DATE="
                  + Q + Q);
    // Characters per segment, quotes included: title="" is 8 and wrote"" is 7. The 0 for slot 8 is
    // the end mark after the seven head segments.
    const int expected[] = {20, 4, 8, 7, 10, 10, 7, 0};
    for (int k = 1; k <= 8; ++k)
        EXPECT_EQ(s.doclen[k], expected[k - 1]) << k;
}

TEST(Docstore, SetheadTwiceLeavesOnlyTheNewHead)
{
    docstore s;
    sinki(s);
    ASSERT_TRUE(sethead(s, {u"First title", u"me", u"2", u"3", u"today"}));
    // The second title segment has 11 characters where the first had 19, so leftovers of the
    // longer head would show in the text or in the sum of lengths.
    ASSERT_TRUE(sethead(s, {u"ABC", u"", u"5", u"", u""}));
    EXPECT_EQ(segmentCount(s.doclen), 7);
    EXPECT_EQ(segment(s, 3), u"title=" + Q + u"ABC" + Q);
    EXPECT_EQ(segment(s, 5), u"HMpages=" + Q + u"5" + Q);
    EXPECT_EQ(s.htitle, u"ABC");
    EXPECT_EQ(s.hpages, u"5");
    std::size_t total = 0;
    for (int k = 1; k <= 7; ++k)
        total += static_cast<std::size_t>(s.doclen[k]);
    // Lengths and text must agree exactly, as every segment's position is worked out from the
    // lengths before it.
    EXPECT_EQ(total, s.doctext.size());
}

TEST(Docstore, SetheadOnAReadDocumentKeepsEverythingAfterTheHead)
{
    docstore s = readStore(
        u"<Other 2.0><head><title=\"Old\"><wrote\"\"><HMpages=\"1\"><HMindex=\"0\">"
        u"<DATE=\"\"></head><index><font color=\"#000000\" size=\"12\">目次</font></index>");
    const int before = segmentCount(s.doclen);
    // The head is slots 1 to 7, so "/head" in slot 8 is the first segment that must stay. Six
    // segments follow the head here, which makes 13 in all.
    std::vector<std::u16string> tail;
    for (int k = 8; k <= before; ++k)
        tail.push_back(segment(s, k));
    EXPECT_EQ(s.hversion, u"Other 2.0");

    // Values that look like the closing tag or hold a quote must not shift the end of the head,
    // which goes by slot and not by text.
    ASSERT_TRUE(sethead(s, {u"/head", u"a\"b", u"/head", u"", u"2026"}));
    EXPECT_EQ(segmentCount(s.doclen), before);
    for (int k = 8; k <= before; ++k)
        EXPECT_EQ(segment(s, k), tail[static_cast<std::size_t>(k - 8)]);
    // The version read from the book is replaced both in its field and in segment 1.
    EXPECT_EQ(s.hversion, u"Redadar Document 1.0");
    EXPECT_EQ(segment(s, 1), u"Redadar Document 1.0");
    EXPECT_EQ(segment(s, 3), u"title=" + Q + u"/head" + Q);
    EXPECT_EQ(s.hwrote, u"a\"b");
}

TEST(Docstore, SetheadRefusesAFieldTooLongForItsSegment)
{
    docstore s =
        readStore(u"<v><head><title=\"T\"><wrote\"\"><HMpages=\"\"><HMindex=\"\"><DATE=\"\">");
    const docstore before = s;
    // Each field is tried one character over its own limit; title and date are also tried exactly
    // at it.
    struct Case {
        HeadFields fields;
        bool fits;
    } cases[] = {
        {{std::u16string(kMaxTitle, u'a'), {}, {}, {}, {}}, true},
        {{std::u16string(kMaxTitle + 1, u'a'), {}, {}, {}, {}}, false},
        {{{}, std::u16string(kMaxAuthor + 1, u'a'), {}, {}, {}}, false},
        {{{}, {}, std::u16string(kMaxPages + 1, u'1'), {}, {}}, false},
        {{{}, {}, {}, std::u16string(kMaxItems + 1, u'1'), {}}, false},
        {{{}, {}, {}, {}, std::u16string(kMaxDate + 1, u'1')}, false},
        {{{}, {}, {}, {}, std::u16string(kMaxDate, u'1')}, true},
    };
    for (const auto& c : cases) {
        docstore t = before;
        EXPECT_EQ(sethead(t, c.fields), c.fits);
        if (!c.fits) {
            // A refusal has to come before the first change: text, lengths and fields are still
            // those of the book that was read.
            EXPECT_EQ(t.doctext, before.doctext);
            EXPECT_EQ(t.doclen, before.doclen);
            EXPECT_EQ(t.htitle, before.htitle);
            EXPECT_EQ(t.hversion, before.hversion);
        } else {
            for (int k = 3; k <= 7; ++k)
                EXPECT_LE(t.doclen[k], kMaxSegmentLength);
            // Lengths are signed 16-bit numbers, so one that wrapped would be negative and still
            // pass the upper bound above.
            EXPECT_GT(t.doclen[3], 0);
        }
    }
}

TEST(Docstore, Numtext)
{
    // The sign takes one place: a blank for zero and above, a minus below.
    EXPECT_EQ(numtext(0), u" 0");
    EXPECT_EQ(numtext(7), u" 7");
    EXPECT_EQ(numtext(100), u" 100");
    EXPECT_EQ(numtext(12), u" 12");
    EXPECT_EQ(numtext(-3), u"-3");
    EXPECT_EQ(numtext(16777215), u" 16777215");
    EXPECT_EQ(numtext(INT64_MAX), u" 9223372036854775807");
    // The lowest value has no positive counterpart in 64 bits, so turning it positive before
    // taking its digits would overflow.
    EXPECT_EQ(numtext(INT64_MIN), u"-9223372036854775808");
}
