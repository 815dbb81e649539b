// SPDX-License-Identifier: MIT
// zq-printf reads each directive with the library's parser, over FORMAT's
// bytes, with its '*' values coming from the command line: here, the values
// it asks for and how it labels them, the places in FORMAT it reports, and
// the messages for each refusal.
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "directive.hpp"

namespace {

using zq::justify_mode;
using zq::size_class;
using zq_printf::verdict;

TEST(ZqPrintfDirective, AsksForEachStarValueInOrderAndLabelsIt) {
    struct Case {
        std::string format;
        std::vector<int> given; // the '*' arguments on the command line
        size_t asked;           // how many the parser took
        bool width_star, precision_star;
        verdict judged;
        std::int32_t width; // as a message names it
        bool left;          // a negative '*' width justifies left
        int precision;      // -1: none given
    } cases[] = {
        {"%*d", {7}, 1, true, false, verdict::valid, 7, false, -1},
        {"%*d", {-7}, 1, true, false, verdict::valid, 7, true, -1},
        {"%-*d", {7}, 1, true, false, verdict::valid, 7, true, -1},
        {"%.*d", {3}, 1, false, true, verdict::valid, 0, false, 3},
        {"%5.*s", {0}, 1, false, true, verdict::valid, 5, false, 0},
        {"%.*d", {-1}, 1, false, true, verdict::valid, 0, false, -1},
        {"%*.*d", {5, 2}, 2, true, true, verdict::valid, 5, false, 2},
        {"%*.*d", {-5, 2}, 2, true, true, verdict::valid, 5, true, 2},
        {"%*d", {509}, 1, true, false, verdict::valid, 509, false, -1},
        // A width above the limit ends the directive before its precision.
        {"%*.*d", {510, 2}, 1, true, false, verdict::width_above_limit, 510, false, -1},
        {"%*.*d", {-510, 2}, 1, true, false, verdict::width_above_limit, 510, false, -1},
        {"%*d", {INT_MIN}, 1, true, false, verdict::width_above_limit, INT_MAX, false, -1},
        {"%600.*d", {2}, 0, false, false, verdict::width_above_limit, 600, false, -1},
        {"%99999999999d", {}, 0, false, false, verdict::width_above_limit, INT_MAX, false, -1},
        // A refused directive has still taken its values.
        {"%*y", {4}, 1, true, false, verdict::unknown_conversion, 4, false, -1},
        {"%*.*hs", {4, 1}, 2, true, true, verdict::size_not_accepted, 4, false, 1},
        {"%*5d", {3}, 1, true, false, verdict::unknown_conversion, 3, false, -1},
        {"%.*", {3}, 1, false, true, verdict::unknown_conversion, 0, false, 3},
        {"%%", {}, 0, false, false, verdict::valid, 0, false, -1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        size_t asked = 0;
        const zq_printf::directive d = zq_printf::read_directive(c.format, 0, [&] {
            // Asking past the command line's values is a fault of its own.
            EXPECT_LT(asked, c.given.size());
            return asked < c.given.size() ? c.given[asked++] : 0;
        });
        EXPECT_EQ(asked, c.asked);
        EXPECT_EQ(d.width_star, c.width_star);
        EXPECT_EQ(d.precision_star, c.precision_star);
        EXPECT_EQ(d.judged, c.judged);
        EXPECT_EQ(d.width, c.width);
        if (c.judged == verdict::width_above_limit) continue;
        EXPECT_EQ(d.fields.justification == justify_mode::justify_left, c.left);
        EXPECT_EQ(d.fields.precision_given != 0, c.precision >= 0);
        if (c.precision >= 0) {
            EXPECT_EQ(d.fields.precision, c.precision);
        }
    }
}

TEST(ZqPrintfDirective, ReportsWhereInFormatTheDirectiveLies) {
    struct Case {
        std::string format;
        size_t start;
        verdict judged;
        size_t end, conversion_at;
        char conversion;
        size_class size; // as the tool passes the value, or as written when refused
    } cases[] = {
        {"ab%-5.2lfcd", 2, verdict::valid, 9, 8, 'f', size_class::size_long},
        {"x%5d%d", 1, verdict::valid, 4, 3, 'd', size_class::size_none},
        {"%d%5d", 2, verdict::valid, 5, 4, 'd', size_class::size_none},
        {"%%x", 0, verdict::valid, 2, 1, '%', size_class::size_none},
        {"%Lf", 0, verdict::valid, 3, 2, 'f', size_class::size_long_double},
        {"%Ld", 0, verdict::valid, 3, 2, 'd', size_class::size_long_long},
        {"%hhf", 0, verdict::valid, 4, 3, 'f', size_class::size_char},
        {"%lc", 0, verdict::valid, 3, 2, 'c', size_class::size_wide},
        {"%ls", 0, verdict::valid, 3, 2, 's', size_class::size_wide},
        {"%lp", 0, verdict::valid, 3, 2, 'p', size_class::size_pointer},
        // A '%' after the opening one is read as the conversion.
        {"x%l%d", 1, verdict::unknown_conversion, 4, 3, '%', size_class::size_long},
        {"%5%", 0, verdict::unknown_conversion, 3, 2, '%', size_class::size_none},
        {"%hs", 0, verdict::size_not_accepted, 3, 2, 's', size_class::size_short},
        {"%llc", 0, verdict::size_not_accepted, 4, 3, 'c', size_class::size_long_long},
        {"%lb", 0, verdict::unknown_conversion, 3, 2, 'b', size_class::size_long},
        {"%5\\x64", 0, verdict::unknown_conversion, 3, 2, '\\', size_class::size_none},
        // A character beyond ASCII is taken whole.
        {"%\xC3\xA9|", 0, verdict::unknown_conversion, 3, 1, '\xC3', size_class::size_none},
        {"a%-", 1, verdict::unknown_conversion, 3, 3, 0, size_class::size_none},
        // The parser stops after a width above the limit.
        {"%600d|", 0, verdict::width_above_limit, 4, 0, 0, size_class::size_none},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        const zq_printf::directive d = zq_printf::read_directive(c.format, c.start, [] { return 0; });
        EXPECT_EQ(d.start, c.start);
        EXPECT_EQ(d.judged, c.judged);
        EXPECT_EQ(d.end, c.end);
        EXPECT_EQ(d.conversion_at, c.conversion_at);
        EXPECT_EQ(d.conversion, c.conversion);
        EXPECT_EQ(d.fields.argument_size, c.size);
    }
}

TEST(ZqPrintfDirective, ExplainsEachRefusal) {
    struct Case {
        std::string format;
        int star;
        std::string name;
        std::string reason;
    } cases[] = {
        {"%600d|", 0, "%600d", "the field width 600 is above the limit of 509"},
        {"%-*d", -510, "%-*d", "the field width 510 is above the limit of 509"},
        {"%hs", 0, "%hs", "the size h does not go with %s"},
        {"%Lc", 0, "%Lc", "the size L does not go with %c"},
        {"%.3c", 0, "%.3c", "%c takes no precision (%lc does)"},
        {"%5%", 0, "%5%", "%% takes no flags, width, precision or size"},
        {"%-", 0, "%-", "FORMAT ends inside the directive"},
        {"%zd", 0, "%zd", "'z' is no conversion, nor a size (those are hh h l ll L)"},
        {"%'d", 0, "%'d", "the ' (grouping) flag is not supported"},
        {"%1$s", 0, "%1$s", "positional arguments (%N$) are not supported"},
        {"%y|", 0, "%y", "'y' is no conversion"},
        {"%\xC3\xA9|", 0, "%\xC3\xA9", "'\xC3\xA9' is no conversion"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.format);
        const zq_printf::directive d =
            zq_printf::read_directive(c.format, 0, [&] { return c.star; });
        EXPECT_NE(d.judged, zq_printf::verdict::valid);
        EXPECT_EQ(zq_printf::name(d, c.format), c.name);
        EXPECT_EQ(zq_printf::explain(d, c.format), c.reason);
    }
}

} // namespace
