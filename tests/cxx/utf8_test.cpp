// SPDX-License-Identifier: MIT
// zq::to_utf8 and zq::from_utf8: every scalar value both ways, surrogates,
// the ill-formed sequences and their U+FFFD counts, caller's buffers, and
// inputs that end at a guard page.
#include <libwchar.hpp>

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "guarded_area.hpp"

// The suite's name tells the C++20 program from the C++23 one.
#if __cplusplus > 202002L
#define LIBWCHAR_SUITE CxxUtf823
#else
#define LIBWCHAR_SUITE CxxUtf8
#endif

namespace {

using bytes = std::string;

// The encoding of one scalar value, written out from the definition.
bytes utf8_of(char32_t c) {
    // The length follows from the range of c alone and nothing rejects a surrogate, so callers
    // must pass scalar values only. U+20AC takes the three-byte branch: c >> 12 is 2, giving E2,
    // the middle six bits are 2, giving 82, and the low six are 2C, giving AC.
    bytes out;
    auto put = [&](unsigned v) { out += static_cast<char>(v); };
    if (c < 0x80) {
        put(c);
    } else if (c < 0x800) {
        put(0xC0 | c >> 6), put(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        put(0xE0 | c >> 12), put(0x80 | (c >> 6 & 0x3F)), put(0x80 | (c & 0x3F));
    } else {
        put(0xF0 | c >> 18), put(0x80 | (c >> 12 & 0x3F)), put(0x80 | (c >> 6 & 0x3F)), put(0x80 | (c & 0x3F));
    }
    return out;
}

std::u16string units_of(char32_t c) {
    if (c < 0x10000) return std::u16string(1, static_cast<char16_t>(c));
    // The high half needs 0x10000 taken off first; the low half does not, because the ten low bits
    // of 0x10000 are zero. U+1F600 gives 0xF600 >> 10 = 0x3D, so D83D, and 0x1F600 & 0x3FF =
    // 0x200, so DE00.
    return {static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)), static_cast<char16_t>(0xDC00 + (c & 0x3FF))};
}

// A std::string rather than a bare literal, so that the expectations below can join it to literals
// on either side with +.
const bytes fffd = "\xEF\xBF\xBD";

TEST(LIBWCHAR_SUITE, EveryScalarValueBothWays) {
    std::u16string units;
    bytes encoded;
    for (char32_t c = 0; c <= 0x10FFFF; c++) {
        // Jumps the surrogate block inside the loop body, so U+E000 directly follows U+D7FF and
        // both strings hold well-formed text only.
        if (c == 0xD800) c = 0xE000;
        units += units_of(c);
        encoded += utf8_of(c);
    }
    EXPECT_EQ(zq::to_utf8(units), encoded);
    EXPECT_EQ(zq::from_utf8(encoded), units);
    // With no room and a null buffer the call only measures: it returns the full length that the
    // conversion needs.
    EXPECT_EQ(zq::to_utf8(units, nullptr, 0), encoded.size());
    EXPECT_EQ(zq::from_utf8(encoded, nullptr, 0), units.size());
    // One at a time, through the caller's-buffer forms.
    for (char32_t c = 0; c <= 0x10FFFF; c += c < 0x3000 ? 1 : 61) {
        // Above U+3000 the step is 61, which can land anywhere in the surrogate block, so each
        // such value is skipped rather than the block jumped once.
        if (c >= 0xD800 && c < 0xE000) continue;
        // Four bytes and two units are the most that one scalar value takes in either form.
        char out[4];
        char16_t back[2];
        const std::u16string u = units_of(c);
        const size_t n = zq::to_utf8(u, out, 4);
        ASSERT_EQ(bytes(out, n), utf8_of(c)) << std::hex << static_cast<unsigned long>(c);
        ASSERT_EQ(std::u16string(back, zq::from_utf8(bytes(out, n), back, 2)), u);
    }
}

TEST(LIBWCHAR_SUITE, LoneSurrogatesBecomeOneReplacementEach) {
    for (char16_t s = 0xD800; s <= 0xDFFF; s++) {
        EXPECT_EQ(zq::to_utf8(std::u16string(1, s)), fffd) << static_cast<unsigned>(s);
        // The unit after the lone surrogate must survive: a high half that finds no low half may
        // not swallow the 'a'.
        EXPECT_EQ(zq::to_utf8(std::u16string{s, u'a'}), fffd + "a") << static_cast<unsigned>(s);
        EXPECT_EQ(zq::to_utf8(std::u16string{u'a', s}), "a" + fffd) << static_cast<unsigned>(s);
    }
    // A low then a high: two halves, neither paired.
    EXPECT_EQ(zq::to_utf8(u"\xDC00\xD800"), fffd + fffd);
    // The first DBFF is followed by another high half and stands alone; the second pairs with DFFF
    // to make U+10FFFF.
    EXPECT_EQ(zq::to_utf8(u"\xDBFF\xDBFF\xDFFF"), fffd + "\xF4\x8F\xBF\xBF");
    EXPECT_EQ(zq::to_utf8(u"\xD83D\xDE00\xDE00"), "\xF0\x9F\x98\x80" + fffd);
}

struct ill_formed {
    const char *name;
    bytes input;
    // Literals are split after an escape where the next character is a hex digit, as in u"\xFFFD"
    // u"b"; joined, the letter would be read as part of the escape.
    std::u16string expected;
};

// A prefix that could still begin a well-formed sequence is replaced as a whole, and a byte that
// cannot continue it starts afresh. F0 9F 98 cut short is thus one U+FFFD, while E0 80 AF is
// three, because after E0 only A0 to BF may follow.
TEST(LIBWCHAR_SUITE, EachMaximalIllFormedSubpartIsOneReplacement) {
    const ill_formed cases[] = {
        // The example of the Unicode standard's chapter on conformance.
        {"standard", "\x61\xF1\x80\x80\xE1\x80\xC2\x62\x80\x63\x80\xBF\x64",
         u"a\xFFFD\xFFFD\xFFFD" u"b\xFFFD" u"c\xFFFD\xFFFD" u"d"},
        {"lone continuation", "\x80", u"\xFFFD"},
        {"two continuations", "\x80\xBF", u"\xFFFD\xFFFD"},
        {"C0, C1 leads", "\xC0\xAF\xC1\xBF", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"overlong three", "\xE0\x80\xAF", u"\xFFFD\xFFFD\xFFFD"},
        {"overlong four", "\xF0\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"encoded surrogate", "\xED\xA0\x80", u"\xFFFD\xFFFD\xFFFD"},
        {"encoded pair", "\xED\xA0\xBD\xED\xB8\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"above U+10FFFF", "\xF4\x90\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"F5 to FF", "\xF5\xF8\x88\x80\xFE\xFF", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"five-byte form", "\xF8\x88\x80\x80\x80", u"\xFFFD\xFFFD\xFFFD\xFFFD\xFFFD"},
        {"cut two", "\xC3", u"\xFFFD"},
        {"cut three", "\xE1\x80", u"\xFFFD"},
        {"cut four", "\xF0\x9F\x98", u"\xFFFD"},
        {"cut four, then ASCII", "\xF0\x9F\x98" "A", u"\xFFFD" u"A"},
        {"cut three, then a lead", "\xE2\x82\xE2\x82\xAC", u"\xFFFD\x20AC"},
        {"lead, then ASCII", "\xC2\x41", u"\xFFFD" u"A"},
        {"ED, past its range", "\xED\xBF\xBF", u"\xFFFD\xFFFD\xFFFD"},
        {"edges that are well formed", "\xED\x9F\xBF\xEE\x80\x80\xF4\x8F\xBF\xBF\xF0\x90\x80\x80",
         u"\xD7FF\xE000\xDBFF\xDFFF\xD800\xDC00"},
        {"U+FFFD itself", "\xEF\xBF\xBD", u"\xFFFD"},
    };
    zq::test::guarded_area area;
    ASSERT_TRUE(area.ok());
    for (const ill_formed &c : cases) {
        EXPECT_EQ(zq::from_utf8(c.input), c.expected) << c.name;
        // At the end of readable memory, with the room exactly needed and
        // with one unit less.
        const char *at_edge = area.place_last(c.input.data(), c.input.size());
        const std::string_view input(at_edge, c.input.size());
        char16_t out[32];
        // Stops the test on a wrong count, since the next line reads that many units from out.
        ASSERT_EQ(zq::from_utf8(input, out, c.expected.size()), c.expected.size()) << c.name;
        EXPECT_EQ(std::u16string(out, c.expected.size()), c.expected) << c.name;
        // The result is the length needed, not the length stored, so one unit less room leaves it
        // unchanged. Every case expects at least one unit, so the subtraction cannot wrap.
        EXPECT_EQ(zq::from_utf8(input, out, c.expected.size() - 1), c.expected.size()) << c.name;
    }
}

TEST(LIBWCHAR_SUITE, InputsEndingAtAGuardPage) {
    zq::test::guarded_area area;
    ASSERT_TRUE(area.ok());
    // Every length up to 40 of ASCII, of two-, three- and four-byte
    // characters, so that the wide loops meet the edge at each offset.
    for (const char32_t c : {U'a', U'\u00E9', U'\u4E2D', U'\U0001F600'}) {
        for (size_t count = 0; count <= 40; count++) {
            std::u16string units;
            bytes encoded;
            for (size_t i = 0; i < count; i++) units += units_of(c), encoded += utf8_of(c);
            // Each placed copy is converted before the next one is placed in the same area.
            const char16_t *u = area.place_last(units.data(), units.size());
            EXPECT_EQ(zq::to_utf8(std::u16string_view(u, units.size())), encoded);
            const char *b = area.place_last(encoded.data(), encoded.size());
            EXPECT_EQ(zq::from_utf8(std::string_view(b, encoded.size())), units);
            // A cut-off last character too.
            if (!encoded.empty() && c != U'a') {
                // Dropping one byte leaves the last character incomplete, down to a bare lead for
                // U+00E9. ASCII is left out because a shorter run of it is still well formed.
                const char *cut = area.place_last(encoded.data(), encoded.size() - 1);
                const std::u16string got = zq::from_utf8(std::string_view(cut, encoded.size() - 1));
                ASSERT_FALSE(got.empty());
                EXPECT_EQ(got.back(), u'\xFFFD');
            }
            // A high surrogate last, with nothing after it.
            std::u16string lone = units + u'\xD800';
            // At count 0 the surrogate is the whole input; looking for its low half without
            // checking the length would read into the guard page.
            const char16_t *l = area.place_last(lone.data(), lone.size());
            EXPECT_EQ(zq::to_utf8(std::u16string_view(l, lone.size())), encoded + fffd);
        }
    }
}

TEST(LIBWCHAR_SUITE, CallersBufferTakesWholeCharactersAndReportsTheNeed) {
    const std::u16string text = u"a\u20ACb\U0001F600c"; // 1 + 3 + 1 + 4 + 1 bytes
    zq::test::guarded_area area;
    ASSERT_TRUE(area.ok());
    const std::string whole = zq::to_utf8(text);
    ASSERT_EQ(whole.size(), 10u);
    // Indexed by room. The characters end at bytes 1, 4, 5, 9 and 10, so rooms 5 to 8 all store 5
    // bytes. At room 6 the final "c" would fit in the byte left over, but storing stops at the
    // first character that does not fit.
    const size_t stored_for[] = {0, 1, 1, 1, 4, 5, 5, 5, 5, 9, 10};
    for (size_t room = 0; room <= 10; room++) {
        char *out = area.last<char>(room); // a store past the room faults
        for (size_t i = 0; i < room; i++) out[i] = '#';
        EXPECT_EQ(zq::to_utf8(text, out, room), 10u) << room;
        const size_t stored = stored_for[room];
        EXPECT_EQ(bytes(out, stored), whole.substr(0, stored)) << room;
        // The filler must be intact after the last whole character, which shows that no part of
        // the next one was written.
        EXPECT_EQ(bytes(out + stored, room - stored), bytes(room - stored, '#')) << room;
    }
    // The same in UTF-16 units: at room 4 the pair for U+1F600 would need units 4 and 5, so only
    // three are stored.
    const size_t units_for[] = {0, 1, 2, 3, 3, 5, 6};
    for (size_t room = 0; room <= 6; room++) {
        char16_t *out = area.last<char16_t>(room);
        for (size_t i = 0; i < room; i++) out[i] = u'#';
        EXPECT_EQ(zq::from_utf8(whole, out, room), 6u) << room;
        const size_t stored = units_for[room];
        EXPECT_EQ(std::u16string(out, stored), text.substr(0, stored)) << room;
        EXPECT_EQ(std::u16string(out + stored, room - stored), std::u16string(room - stored, u'#')) << room;
    }
    // Empty input needs nothing, so no terminator is counted in the length.
    EXPECT_EQ(zq::to_utf8(u"", nullptr, 0), 0u);
    EXPECT_EQ(zq::from_utf8("", nullptr, 0), 0u);
}

} // namespace
