// SPDX-License-Identifier: MIT
// The percent, character and string conversions, narrow and wide.
#include <cstring>
#include <string>

#include <gtest/gtest.h>
#include <libwchar.h>

#include "directive_fields.hpp"
#include "format/text.hpp"
#include "format_check.hpp"
#include "guarded_area.hpp"

using zq::test::guarded_area;

using format_check::formats;

namespace {

// A percent sign with a width or flag before the second '%' is no percent conversion, so these
// formats come out as they stand. In "%-%d" the second '%' does not start a new directive: the
// argument 3 stays unused and "d" is plain text.
TEST(FormatPercent, OneUnit) {
    EXPECT_TRUE(formats(u"%", u"%%"));
    EXPECT_TRUE(formats(u"100%!", u"%d%%!", 100));
    EXPECT_TRUE(formats(u"%5%", u"%5%"));
    EXPECT_TRUE(formats(u"%-%d", u"%-%d", 3));
}

// A character is padded like a one-unit text, on the left by default, on the right with '-', and
// with zeros when '0' is given.
TEST(FormatCharacter, Narrow) {
    EXPECT_TRUE(formats(u"A", u"%c", 'A'));
    EXPECT_TRUE(formats(u"  A", u"%3c", 'A'));
    EXPECT_TRUE(formats(u"A  |", u"%-3c|", 'A'));
    EXPECT_TRUE(formats(u"00A", u"%03c", 'A'));
    // A leading sign stays in front of the zero fill, even when the sign is the whole text: '-'
    // first, then the 4 zeros that make up width 5.
    EXPECT_TRUE(formats(u"-0000", u"%05c", '-'));
    EXPECT_TRUE(formats(u"", u"%c", 0)); // the byte 0 is no text
    // The empty text still gets its field, so all 3 units are padding.
    EXPECT_TRUE(formats(u"   ", u"%3c", 0));
    EXPECT_TRUE(formats(u"A", u"%c", 0x141)); // only the low 8 bits
    EXPECT_TRUE(formats(u"\u00e9", u"%c", 0xE9));
    // -1 keeps only its low byte 0xFF, which widens to 0x00FF and is not sign-extended to 0xFFFF.
    EXPECT_TRUE(formats(u"\u00ff", u"%c", -1));
    EXPECT_TRUE(formats(u"ab|7", u"%c%c|%d", 'a', 'b', 7));
}

TEST(FormatCharacter, Wide) {
    EXPECT_TRUE(formats(u"\u263a", u"%lc", 0x263A));
    // Unlike "%c", a wide 0 is one unit of output. The explicit length 3 is needed because a
    // u16string built from the bare literal would stop at the inner 0.
    EXPECT_TRUE(formats(std::u16string(u"a\0b", 3), u"a%lcb", 0)); // stored and counted
    EXPECT_TRUE(formats(u"\uffff", u"%lc", 0x1FFFF));              // the low 16 bits
    // The precision has no effect on a character.
    EXPECT_TRUE(formats(u"Z", u"%.3lc", 'Z'));
    EXPECT_TRUE(formats(u"  Z|", u"%3lc|", 'Z'));
    EXPECT_TRUE(formats(u"+000", u"%04lc", '+'));
}

TEST(FormatString, Narrow) {
    EXPECT_TRUE(formats(u"abc", u"%s", "abc"));
    // The cast makes the argument a typed char pointer when it passes through the template into
    // the variadic call. A null string counts as empty text, so the next case yields five spaces
    // of padding.
    EXPECT_TRUE(formats(u"", u"%s", static_cast<const char *>(nullptr)));
    EXPECT_TRUE(formats(u"     |", u"%5s|", static_cast<const char *>(nullptr)));
    EXPECT_TRUE(formats(u"ab", u"%.2s", "abc"));
    EXPECT_TRUE(formats(u"abc", u"%.5s", "abc"));
    EXPECT_TRUE(formats(u"|", u"%.0s|", "abc"));
    EXPECT_TRUE(formats(u"000ab", u"%05s", "ab"));
    // Zero fill goes behind a first unit that is a sign or a space: "-ab" in width 5 becomes '-',
    // two zeros, "ab". In "a-" the sign is not first, so the zeros lead.
    EXPECT_TRUE(formats(u"-00ab", u"%05s", "-ab"));
    EXPECT_TRUE(formats(u" 00ab", u"%05s", " ab"));
    EXPECT_TRUE(formats(u"000a-", u"%05s", "a-"));
    EXPECT_TRUE(formats(u"ab   |", u"%-5s|", "ab"));
    // The precision cuts first and the width pads what is left: 3 of 6 letters remain, so 2 spaces
    // are added.
    EXPECT_TRUE(formats(u"  abc", u"%5.3s", "abcdef"));
    EXPECT_TRUE(formats(u"\u00e9\u00ff\u0080", u"%s", "\xE9\xFF\x80"));
    EXPECT_TRUE(formats(u"ab|cd", u"%s|%s", "ab", "cd"));
}

TEST(FormatString, Wide) {
    EXPECT_TRUE(formats(u"abc", u"%ls", u"abc"));
    EXPECT_TRUE(formats(u"", u"%ls", static_cast<const zq_wchar *>(nullptr)));
    EXPECT_TRUE(formats(u"     |", u"%5ls|", static_cast<const zq_wchar *>(nullptr)));
    EXPECT_TRUE(formats(u"ab", u"%.2ls", u"abc"));
    EXPECT_TRUE(formats(u"abc", u"%.5ls", u"abc"));
    EXPECT_TRUE(formats(u"|", u"%.0ls|", u"abc"));
    EXPECT_TRUE(formats(u"+00ab", u"%05ls", u"+ab"));
    // 0xFFFF is an ordinary unit of the text; it neither ends it nor is replaced.
    EXPECT_TRUE(formats(u"\u263a\uffff", u"%ls", u"\u263a\uffff"));
    EXPECT_TRUE(formats(u"  \u263a", u"%3ls", u"\u263a"));
}

// With '#' the first element holds the length in its low 8 bits.
TEST(FormatString, LengthPrefixed) {
    // The literal is split after the prefix because a hexadecimal escape takes every hex digit
    // that follows, and 'a' to 'f' are hex digits.
    EXPECT_TRUE(formats(u"abc", u"%#ls",
                        u"\x0003"
                        u"abcdef"));
    // The smaller of precision and prefix wins: 2 against 3 gives "ab", while 9 against 3 below
    // still gives "abc".
    EXPECT_TRUE(formats(u"ab", u"%#.2ls",
                        u"\x0003"
                        u"abcdef"));
    EXPECT_TRUE(formats(u"abc", u"%#.9ls",
                        u"\x0003"
                        u"abcdef"));
    EXPECT_TRUE(formats(u"ab", u"%#ls",
                        u"\x0102"
                        u"abcdef")); // low 8 bits: 2
    // A 0 inside counted wide text is output like any other unit, so all 3 units go out.
    EXPECT_TRUE(formats(std::u16string(u"a\0b", 3), u"%#ls",
                        u"\x0003"
                        u"a\0b"));
    EXPECT_TRUE(formats(u"", u"%#ls", static_cast<const zq_wchar *>(nullptr)));
    EXPECT_TRUE(formats(u"abc", u"%#s",
                        "\x03"
                        "abcdef"));
    EXPECT_TRUE(formats(u"ab", u"%#.2s",
                        "\x03"
                        "abcdef"));
    EXPECT_TRUE(formats(u"  abc", u"%#5s",
                        "\x03"
                        "abcdef"));
    EXPECT_TRUE(formats(u"", u"%#s", static_cast<const char *>(nullptr)));
    EXPECT_TRUE(formats(u"", u"%#s", ""));
    // A 0 among the counted bytes ends the narrow text, as widening does.
    EXPECT_TRUE(formats(u"   a|", u"%#4s|",
                        "\x03"
                        "a\0b"));
    // The prefix byte 0xFF must count as 255 even where char is signed, so 255 of the 300 letters
    // go out.
    std::string long_prefixed(1, '\xFF');
    long_prefixed += std::string(300, 'q');
    EXPECT_TRUE(formats(std::u16string(255, u'q'), u"%#s", long_prefixed.c_str()));
}

// A narrow string longer than the conversion buffer goes out whole, and a
// field never pads it (no width reaches its length).
TEST(FormatString, LongNarrowText) {
    for (const std::size_t n : {508u, 509u, 511u, 512u, 513u, 1024u, 1025u, 5000u}) {
        std::string text(n, 'x');
        // The letters repeat every 26 places, which divides neither 512 nor 1024, so a block of
        // such a size that is lost or written twice changes the text.
        for (std::size_t i = 0; i < n; i++) text[i] = static_cast<char>('a' + i % 26);
        text[0] = '-';
        const std::u16string wide(text.begin(), text.end());
        // Only n = 508 is shorter than the field of 509 and gets one unit of padding; for the
        // other lengths pad is 0 and the text must come out unchanged.
        const std::size_t pad = n < 509 ? 509 - n : 0;
        SCOPED_TRACE(n);
        EXPECT_TRUE(formats(wide, u"%s", text.c_str()));
        EXPECT_TRUE(formats(u"<" + wide + u">", u"<%s>", text.c_str()));
        EXPECT_TRUE(formats(std::u16string(pad, u' ') + wide, u"%509s", text.c_str()));
        EXPECT_TRUE(formats(wide + std::u16string(pad, u' '), u"%-509s", text.c_str()));
        std::u16string zero_filled = wide;
        zero_filled.insert(1, pad, u'0'); // after the leading '-'
        EXPECT_TRUE(formats(zero_filled, u"%0509s", text.c_str()));
        // substr stops at the end of the text, so lengths below 600 are expected whole. The
        // trailing "%d" shows that the next argument is still read correctly after a long string.
        EXPECT_TRUE(formats(wide.substr(0, 600) + u"|7", u"%.600s|%d", text.c_str(), 7));
        EXPECT_TRUE(
            formats(wide + u"|" + wide + u"|7", u"%s|%s|%d", text.c_str(), text.c_str(), 7));
    }
}

TEST(FormatString, ReadNothingBeyondTheCountedText) {
    guarded_area page;
    ASSERT_TRUE(page.ok());
    zq_wchar buffer[64];
    // An unterminated array described by a precision or a length prefix.
    EXPECT_EQ(zq_swprintf(buffer, 64, u"%.3s", page.place_last("abc", 3)), 3);
    EXPECT_EQ(zq_swprintf(buffer, 64, u"%#s",
                          page.place_last("\x03"
                                          "abc",
                                          4)),
              3);
    // The prefix promises 3 letters but only 2 are placed behind it, so the precision has to limit
    // the reading as well as the output.
    EXPECT_EQ(zq_swprintf(buffer, 64, u"%#.2s",
                          page.place_last("\x03"
                                          "ab",
                                          3)),
              2);
    EXPECT_EQ(zq_swprintf(buffer, 64, u"%#s", page.place_last("", 1)), 0);
    EXPECT_EQ(zq_swprintf(buffer, 64, u"%.3ls", page.place_last(u"abc", 3)), 3);
    EXPECT_EQ(zq_swprintf(buffer, 64, u"%#ls",
                          page.place_last(u"\x0003"
                                          u"abc",
                                          4)),
              3);
    EXPECT_EQ(zq_swprintf(buffer, 64, u"%#ls", page.place_last(u"", 1)), 0);
    EXPECT_EQ(std::u16string(buffer), u"");
    const std::string long_text(3000, 'z');
    const char *unterminated = page.place_last(long_text.data(), 3000);
    std::u16string big(4000, u'#');
    EXPECT_EQ(zq_swprintf(big.data(), big.size(), u"%.3000s", unterminated), 3000);
    EXPECT_EQ(big.substr(0, 3001), std::u16string(3000, u'z') + u'\0');
    // Starting one byte later leaves 2999 bytes, exactly the precision; with the '|' the result is
    // 3000 again.
    EXPECT_EQ(zq_swprintf(big.data(), big.size(), u"%.2999s|", unterminated + 1), 3000);
    EXPECT_EQ(zq_swprintf(buffer, 64, u"%.3000s", unterminated), -1);
}

// Checks the start and length chosen before any output. With '#' the text begins after the prefix
// byte; without it the prefix is ordinary text, so "\x05hello" has length 6.
TEST(FormatTextPieces, NarrowExtent) {
    const char bytes[] = "\x05hello";
    auto text = zq::narrow_string_text(bytes, fields_of(u"#s"));
    EXPECT_EQ(text.bytes, bytes + 1);
    EXPECT_EQ(text.length, 5u);
    text = zq::narrow_string_text(bytes, fields_of(u"#.3s"));
    EXPECT_EQ(text.length, 3u);
    text = zq::narrow_string_text(bytes, fields_of(u".3s"));
    EXPECT_EQ(text.bytes, bytes);
    EXPECT_EQ(text.length, 3u);
    text = zq::narrow_string_text(bytes, fields_of(u".30s"));
    EXPECT_EQ(text.length, 6u);
    text = zq::narrow_string_text(bytes, fields_of(u"s"));
    EXPECT_EQ(text.length, 6u);
    text = zq::narrow_string_text(nullptr, fields_of(u"s"));
    EXPECT_EQ(text.length, 0u);
    text = zq::narrow_string_text(nullptr, fields_of(u"#s"));
    EXPECT_EQ(text.length, 0u);
    // The prefix says 4, but the 0 after "ab" ends the narrow text at length 2.
    const char zero_inside[] = "\x04"
                               "ab\0c";
    text = zq::narrow_string_text(zero_inside, fields_of(u"#s"));
    EXPECT_EQ(text.bytes, zero_inside + 1);
    EXPECT_EQ(text.length, 2u);
}

TEST(FormatTextPieces, WideExtent) {
    // The low 8 bits of 0x0105 are 5, the length of "hello". Without '#' the same unit is part of
    // the text, which then has 6 units.
    const zq_wchar units[] = u"\x0105hello";
    auto text = zq::wide_string_text(units, fields_of(u"#ls"));
    EXPECT_EQ(text.units, units + 1);
    EXPECT_EQ(text.length, 5u);
    text = zq::wide_string_text(units, fields_of(u".4ls"));
    EXPECT_EQ(text.units, units);
    EXPECT_EQ(text.length, 4u);
    text = zq::wide_string_text(units, fields_of(u"ls"));
    EXPECT_EQ(text.length, 6u);
    text = zq::wide_string_text(nullptr, fields_of(u"#.4ls"));
    EXPECT_EQ(text.length, 0u);
}

TEST(FormatTextPieces, WidenExactlyTheCount) {
    // The fifth '#' must survive: widening stores 4 units and adds no terminator. The call with
    // count 0 then leaves the 'a' in place.
    zq_wchar out[5] = {u'#', u'#', u'#', u'#', u'#'};
    zq::widen_bytes(out,
                    "ab\xFF\x80"
                    "cd",
                    4);
    EXPECT_EQ(std::u16string(out, 5), u"ab\u00ff\u0080#");
    zq::widen_bytes(out, "q", 0);
    EXPECT_EQ(out[0], u'a');
}

// Bytes go sixteen and eight at a step, then one by one: every count up to
// 40 from every offset, over bytes of every value, stores exactly the count.
TEST(FormatTextPieces, WidenEveryCountAndOffset) {
    char bytes[64];
    // 37 is odd, so the 64 bytes all differ modulo 256 and one taken from the wrong place is
    // noticed.
    for (int i = 0; i < 64; i++) bytes[i] = static_cast<char>(0x80 + 37 * i);
    for (std::size_t offset = 0; offset < 16; offset++) {
        for (std::size_t n = 0; n <= 40; n++) {
            zq_wchar out[48];
            for (auto &u : out) u = 0xBEEF;
            // Writing from out + 1 leaves a marker on each side: with n = 40 the text fills places
            // 1 to 40, and 0 and 41 to 47 must stay 0xBEEF. The highest byte read is 15 + 39 = 54,
            // within the 64.
            zq::widen_bytes(out + 1, bytes + offset, n);
            ASSERT_EQ(out[0], 0xBEEF);
            for (std::size_t i = 0; i < n; i++)
                ASSERT_EQ(out[1 + i], static_cast<unsigned char>(bytes[offset + i]))
                    << n << " " << i;
            for (std::size_t i = n + 1; i < 48; i++) ASSERT_EQ(out[i], 0xBEEF) << n;
        }
    }
}

} // namespace
