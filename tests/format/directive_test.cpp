// SPDX-License-Identifier: MIT
// The directive parser: flags, '*' values, limits, modifiers and the
// completion of the record for each conversion.
#include <climits>
#include <cstdarg>

#include <gtest/gtest.h>

#include "format/directive.hpp"
#include "printable.hpp"

using namespace zq;
using zq::test::printable;

namespace {

// Short names for the table below, so that a row fits on one line.
constexpr auto left = justify_mode::justify_left;
constexpr auto right = justify_mode::justify_right;
constexpr auto zero = justify_mode::justify_zero_fill;
constexpr auto minus = sign_mode::sign_minus_only;
constexpr auto plus = sign_mode::sign_plus;
constexpr auto space = sign_mode::sign_space;

// What one call of the parser leaves behind. The end pointer points into the caller's text, or is
// null for an invalid directive, in which case the tests don't look at the fields.
struct parsed {
    const char16_t *end;
    format_spec fields;
    int next; // the first int left in the argument list afterwards
};

// Parses text (what follows the '%') with the int arguments given; after
// them come 1001, 1002, so next shows how many values the parser took.
parsed parse(const char16_t *text, ...) {
    // The caller must pass at least one int more than the directive takes, since one is read after
    // parsing; reading past the last argument is undefined.
    va_list ap;
    va_start(ap, text);
    argument_list args;
    // Copied with va_copy because va_list may be an array type, which can't be assigned. The copy
    // needs its own va_end besides the one for ap.
    va_copy(args.list, ap);
    parsed result{};
    result.end = parse_directive(text, args, result.fields);
    // Reads from the same list the parser was given, so the value shows how far the parser
    // advanced it: for `*d` called with 7, 0, 1001 it is the 0.
    result.next = va_arg(args.list, int);
    va_end(args.list);
    va_end(ap);
    return result;
}

// One directive and the complete record expected for it. Both star values are passed even when the
// text has no '*'.
struct accepted_case {
    const char16_t *text;
    int star1, star2;
    int next; // star1, star2 or 1001, by the number of values taken
    justify_mode justification;
    sign_mode sign;
    // A default precision, or a negative one from '*', leaves precision_given at 0, although the
    // precision field still holds the value to use.
    int precision_given, alternate;
    // The size after completion, which can differ from the letters written: L before an integer
    // conversion or 'n' becomes the long long size, and l before 'c' or 's' becomes the wide size.
    size_class size;
    char16_t conversion;
    // The width is stored without a sign; a negative '*' width turns into left justification, so
    // -7 gives left and 7.
    int width, precision;
};

constexpr size_class none = size_class::size_none, hh = size_class::size_char,
                     h = size_class::size_short, l = size_class::size_long,
                     ll = size_class::size_long_long, L = size_class::size_long_double,
                     wide = size_class::size_wide, ptr = size_class::size_pointer;

// The rows fix which setting wins: '-' beats '0' and '+' beats ' ' in either order. A given
// precision cancels zero fill for 'd' but not for 'f' or 's'. So `0.*d` with 2 ends
// right-justified with precision 2, while with -1 the precision counts as absent and zero fill
// stays, with the default of 1. Without a precision, integers get 1, floating conversions 6, and
// 'n', 'c', 's' and '%' get 0; for 'g' and 'G' a precision of 0 becomes 1.
const accepted_case accepted[] = {
    // text       *1  *2   next  just   sign  pg alt size conv width prec
    {u"%", 0, 0, 0, right, minus, 0, 0, none, '%', 0, 0},
    {u"d", 0, 0, 0, right, minus, 0, 0, none, 'd', 0, 1},
    {u"-05d", 0, 0, 0, left, minus, 0, 0, none, 'd', 5, 1},
    {u"0-5d", 0, 0, 0, left, minus, 0, 0, none, 'd', 5, 1},
    {u"05d", 0, 0, 0, zero, minus, 0, 0, none, 'd', 5, 1},
    {u"+ d", 0, 0, 0, right, plus, 0, 0, none, 'd', 0, 1},
    {u" +d", 0, 0, 0, right, plus, 0, 0, none, 'd', 0, 1},
    {u" d", 0, 0, 0, right, space, 0, 0, none, 'd', 0, 1},
    {u"#--00##x", 0, 0, 0, left, minus, 0, 1, none, 'x', 0, 1},
    {u"*d", -7, 0, 0, left, minus, 0, 0, none, 'd', 7, 1},
    {u"-*d", 7, 0, 0, left, minus, 0, 0, none, 'd', 7, 1},
    {u"0*d", 12, 0, 0, zero, minus, 0, 0, none, 'd', 12, 1},
    {u"*.*d", 3, 4, 1001, right, minus, 1, 0, none, 'd', 3, 4},
    {u".*d", -1, 0, 0, right, minus, 0, 0, none, 'd', 0, 1},
    {u"0.*d", -1, 0, 0, zero, minus, 0, 0, none, 'd', 0, 1},
    {u"0.*d", 2, 0, 0, right, minus, 1, 0, none, 'd', 0, 2},
    {u".d", 0, 0, 0, right, minus, 1, 0, none, 'd', 0, 0},
    {u".0d", 0, 0, 0, right, minus, 1, 0, none, 'd', 0, 0},
    {u"509d", 0, 0, 0, right, minus, 0, 0, none, 'd', 509, 1},
    {u"*d", 509, 0, 0, right, minus, 0, 0, none, 'd', 509, 1},
    {u"*d", -509, 0, 0, left, minus, 0, 0, none, 'd', 509, 1},
    {u"010.3d", 0, 0, 0, right, minus, 1, 0, none, 'd', 10, 3},
    {u"010.3f", 0, 0, 0, zero, minus, 1, 0, none, 'f', 10, 3},
    {u"010.3s", 0, 0, 0, zero, minus, 1, 0, none, 's', 10, 3},
    {u".600d", 0, 0, 0, right, minus, 1, 0, none, 'd', 0, 600},
    // Digits that pass INT_MAX stay at INT_MAX.
    {u".2147483647d", 0, 0, 0, right, minus, 1, 0, none, 'd', 0, INT_MAX},
    {u".2147483648d", 0, 0, 0, right, minus, 1, 0, none, 'd', 0, INT_MAX},
    {u".99999999999999999999u", 0, 0, 0, right, minus, 1, 0, none, 'u', 0, INT_MAX},
    {u".*d", INT_MAX, 0, 0, right, minus, 1, 0, none, 'd', 0, INT_MAX},
    {u".*d", INT_MIN, 0, 0, right, minus, 0, 0, none, 'd', 0, 1},
    // Sizes.
    {u"hhd", 0, 0, 0, right, minus, 0, 0, hh, 'd', 0, 1},
    {u"hi", 0, 0, 0, right, minus, 0, 0, h, 'i', 0, 1},
    {u"lo", 0, 0, 0, right, minus, 0, 0, l, 'o', 0, 1},
    {u"llu", 0, 0, 0, right, minus, 0, 0, ll, 'u', 0, 1},
    {u"LX", 0, 0, 0, right, minus, 0, 0, ll, 'X', 0, 1},
    {u"Ld", 0, 0, 0, right, minus, 0, 0, ll, 'd', 0, 1},
    {u"Ln", 0, 0, 0, right, minus, 0, 0, ll, 'n', 0, 0},
    {u"hhn", 0, 0, 0, right, minus, 0, 0, hh, 'n', 0, 0},
    {u"hn", 0, 0, 0, right, minus, 0, 0, h, 'n', 0, 0},
    {u"ln", 0, 0, 0, right, minus, 0, 0, l, 'n', 0, 0},
    {u"-5.3lln", 0, 0, 0, left, minus, 1, 0, ll, 'n', 5, 3},
    // 'p' is '#', precision 8 and a pointer argument of 'x', whatever was written.
    {u"p", 0, 0, 0, right, minus, 0, 1, ptr, 'x', 0, 8},
    {u"-12p", 0, 0, 0, left, minus, 0, 1, ptr, 'x', 12, 8},
    {u"012p", 0, 0, 0, zero, minus, 0, 1, ptr, 'x', 12, 8},
    {u".3p", 0, 0, 0, right, minus, 1, 1, ptr, 'x', 0, 8},
    {u"hp", 0, 0, 0, right, minus, 0, 1, ptr, 'x', 0, 8},
    {u"Lp", 0, 0, 0, right, minus, 0, 1, ptr, 'x', 0, 8},
    {u"+hhp", 0, 0, 0, right, plus, 0, 1, ptr, 'x', 0, 8},
    // Floating.
    {u"e", 0, 0, 0, right, minus, 0, 0, none, 'e', 0, 6},
    {u"le", 0, 0, 0, right, minus, 0, 0, l, 'e', 0, 6},
    {u"Le", 0, 0, 0, right, minus, 0, 0, L, 'e', 0, 6},
    {u".0E", 0, 0, 0, right, minus, 1, 0, none, 'E', 0, 0},
    {u"f", 0, 0, 0, right, minus, 0, 0, none, 'f', 0, 6},
    {u"hhf", 0, 0, 0, right, minus, 0, 0, hh, 'f', 0, 6},
    {u"lF", 0, 0, 0, right, minus, 0, 0, l, 'F', 0, 6},
    {u"LF", 0, 0, 0, right, minus, 0, 0, L, 'F', 0, 6},
    {u"g", 0, 0, 0, right, minus, 0, 0, none, 'g', 0, 6},
    {u".0g", 0, 0, 0, right, minus, 1, 0, none, 'g', 0, 1},
    {u".G", 0, 0, 0, right, minus, 1, 0, none, 'G', 0, 1},
    {u".*g", -3, 0, 0, right, minus, 0, 0, none, 'g', 0, 6},
    {u"LG", 0, 0, 0, right, minus, 0, 0, L, 'G', 0, 6},
    {u"lg", 0, 0, 0, right, minus, 0, 0, l, 'g', 0, 6},
    // Characters and strings.
    {u"c", 0, 0, 0, right, minus, 0, 0, none, 'c', 0, 0},
    {u"lc", 0, 0, 0, right, minus, 0, 0, wide, 'c', 0, 0},
    {u".3lc", 0, 0, 0, right, minus, 1, 0, wide, 'c', 0, 3},
    {u".*c", -1, 0, 0, right, minus, 0, 0, none, 'c', 0, 0},
    {u"s", 0, 0, 0, right, minus, 0, 0, none, 's', 0, 0},
    {u"ls", 0, 0, 0, right, minus, 0, 0, wide, 's', 0, 0},
    {u"#.2ls", 0, 0, 0, right, minus, 1, 1, wide, 's', 0, 2},
};

TEST(ParseDirective, AcceptedDirectivesCompleteTheRecord) {
    for (const accepted_case &c : accepted) {
        SCOPED_TRACE(printable(c.text));
        // The two ints after the star values leave something to read even when the directive takes
        // both.
        const parsed p = parse(c.text, c.star1, c.star2, 1001, 1002);
        // Stops at a rejected directive, because its remaining fields mean nothing to compare.
        ASSERT_NE(p.end, nullptr);
        // The whole text must be consumed; a parser that stopped early could still have filled in
        // the right fields.
        EXPECT_EQ(p.end, c.text + std::char_traits<char16_t>::length(c.text));
        EXPECT_EQ(p.next, c.next);
        EXPECT_EQ(p.fields.justification, c.justification);
        EXPECT_EQ(p.fields.sign_option, c.sign);
        EXPECT_EQ(p.fields.precision_given, c.precision_given);
        EXPECT_EQ(p.fields.alternate_form, c.alternate);
        EXPECT_EQ(p.fields.argument_size, c.size);
        EXPECT_EQ(p.fields.conversion, c.conversion);
        EXPECT_EQ(p.fields.field_width, c.width);
        EXPECT_EQ(p.fields.precision, c.precision);
    }
}

TEST(ParseDirective, StopsJustAfterTheConversion) {
    const char16_t text[] = u"5dxyz";
    // Past the '5' and the 'd'; "xyz" is left for the caller.
    EXPECT_EQ(parse(text, 0, 0, 1001).end, text + 2);
    const char16_t percent[] = u"%%d";
    // The first '%' after the introducing one is itself the conversion, so the second one and the
    // 'd' are not touched.
    EXPECT_EQ(parse(percent, 0, 0, 1001).end, percent + 1);
}

// A directive that must be rejected, with the values for its '*' if it has any.
struct invalid_case {
    const char16_t *text;
    int star1, star2;
};

// The groups are: widths beyond 509 in either direction, including INT_MIN, whose negation doesn't
// fit an int; digits after a '*' width; '%' with a flag, width or size; text that ends before its
// conversion; sizes that don't suit the conversion; and unknown letters. A precision on 'c'
// without l is refused when it counts as given: `.*c` fails here with 0 but is accepted above with
// -1.
const invalid_case invalid[] = {
    {u"510d", 0, 0}, {u"2147483648d", 0, 0}, {u"*d", 510, 0}, {u"*d", -510, 0}, {u"*d", INT_MIN, 0},
    {u"*5d", 3, 0},  {u"5%", 0, 0},          {u"-%", 0, 0},   {u"l%", 0, 0},    {u"", 0, 0},
    {u"-", 0, 0},    {u"5", 0, 0},           {u".", 0, 0},    {u"h", 0, 0},     {u"ll", 0, 0},
    {u"*", 4, 0},    {u"*.*", 4, 5},         {u"hhe", 0, 0},  {u"hhg", 0, 0},   {u"hf", 0, 0},
    {u"hG", 0, 0},   {u"llf", 0, 0},         {u"lle", 0, 0},  {u"he", 0, 0},    {u".3c", 0, 0},
    {u".*c", 0, 0},  {u"hc", 0, 0},          {u"hhc", 0, 0},  {u"llc", 0, 0},   {u"Lc", 0, 0},
    {u"hs", 0, 0},   {u"lls", 0, 0},         {u"Ls", 0, 0},   {u"hhs", 0, 0},   {u"a", 0, 0},
    {u"A", 0, 0},    {u"C", 0, 0},           {u"S", 0, 0},    {u"D", 0, 0},     {u"O", 0, 0},
    {u"U", 0, 0},    {u"q", 0, 0},           {u"qd", 0, 0},   {u"jd", 0, 0},    {u"zd", 0, 0},
    {u"td", 0, 0},
};

TEST(ParseDirective, InvalidDirectives) {
    for (const invalid_case &c : invalid) {
        SCOPED_TRACE(printable(c.text));
        // One trailing int is enough, as `*.*` takes the two star values and leaves 1001 to be
        // read.
        EXPECT_EQ(parse(c.text, c.star1, c.star2, 1001).end, nullptr);
    }
}

// '*' values taken before the directive proves invalid stay taken.
TEST(ParseDirective, StarValuesTakenByAnInvalidDirectiveStayTaken) {
    // The stray 'q' is met after both values are gone, so 1001 is next; with a single '*' the 5 is
    // still there.
    EXPECT_EQ(parse(u"*.*q", 4, 5, 1001).next, 1001);
    EXPECT_EQ(parse(u"*q", 4, 5, 1001).next, 5);
    // The width has to be taken from the list before its range can be checked, so -510 is used up
    // even though it is refused.
    EXPECT_EQ(parse(u"*d", -510, 5, 1001).next, 5);
    EXPECT_EQ(parse(u"510.*d", 4, 5, 1001).next, 4); // the width fails first
}

} // namespace
