// SPDX-License-Identifier: MIT
// zq-printf reads each directive itself, to know the argument it takes before
// the call; here its reading is held against the library's own parser for
// every flag, width, precision, size and conversion character.
#include <gtest/gtest.h>

#include <climits>
#include <cstdarg>
#include <string>
#include <vector>

#include "directive.hpp"
#include "format/directive.hpp"

namespace {

// The library's parser over a directive, with '*' values given directly.
// Returns the units it took, or -1 when it judged the directive invalid.
// The '*' values (distinct) are followed by 1001, 1002, ... (a '*' in the
// place of the conversion takes one more); the value after the last one taken
// tells how many it took.
long library_parse(const std::u16string &units, zq::format_spec &fields,
                   const std::vector<int> &stars, size_t *taken, ...) {
    zq::argument_list args;
    va_start(args.list, taken);
    const zq_wchar *end = zq::parse_directive(units.c_str() + 1, args, fields);
    const int next = va_arg(args.list, int);
    va_end(args.list);
    *taken = 0;
    while (*taken < stars.size() && stars[*taken] != next) ++*taken;
    return end ? end - units.c_str() : -1;
}

bool same_fields(const zq::format_spec &a, const zq::format_spec &b) {
    return a.justification == b.justification && a.sign_option == b.sign_option &&
           a.precision_given == b.precision_given && a.alternate_form == b.alternate_form &&
           a.argument_size == b.argument_size && a.conversion == b.conversion &&
           a.field_width == b.field_width && a.precision == b.precision;
}

struct star_form {
    std::string text;
    std::vector<int> values; // tried one at a time when text is "*" or ".*"
};

TEST(ZqPrintfDirective, ReadsEveryDirectiveAsTheLibraryParserDoes) {
    std::vector<std::string> flags = {""};
    const std::string flag_characters = "-0+ #";
    for (char a : flag_characters) {
        flags.push_back(std::string(1, a));
        for (char b : flag_characters) flags.push_back(std::string{a, b});
    }
    flags.push_back("-0+ #");
    flags.push_back("# +0-");
    const std::vector<star_form> widths = {
        {"", {0}},    {"5", {0}},           {"509", {0}},
        {"510", {0}}, {"99999999999", {0}}, {"*", {7, -7, 509, 510, -510, INT_MIN}},
        {"*5", {3}},
    };
    const std::vector<star_form> precisions = {
        {"", {0}}, {".", {0}}, {".0", {0}}, {".3", {0}}, {".600", {0}}, {".*", {-1, 0, 5}},
    };
    const std::vector<std::string> sizes = {"",    "h", "hh", "hhh", "l", "ll",
                                            "lll", "L", "j",  "z",   "t", "q"};
    std::string conversions(1, '\0'); // the format's end
    for (char c = ' '; c <= '~'; c++) conversions += c;

    long compared = 0, valid = 0;
    int mismatches = 0;
    for (const std::string &f : flags)
        for (const star_form &w : widths)
            for (int wv : w.values)
                for (const star_form &p : precisions)
                    for (int pv : p.values)
                        for (const std::string &s : sizes)
                            for (char c : conversions) {
                                std::string text = "%" + f + w.text + p.text + s;
                                if (c != 0) text += c;
                                std::u16string units(text.begin(), text.end());
                                // The star values in order, as each side takes them.
                                std::vector<int> stars;
                                if (w.text[0] == '*') stars.push_back(wv);
                                if (p.text == ".*") stars.push_back(pv);
                                for (int sentinel : {1001, 1002, 1003, 1004, 1005})
                                    stars.push_back(sentinel);
                                zq::format_spec library{};
                                size_t taken = 0;
                                const long end =
                                    library_parse(units, library, stars, &taken, stars[0], stars[1],
                                                  stars[2], stars[3], stars[4]);
                                size_t asked = 0;
                                const zq_printf::directive tool = zq_printf::read_directive(
                                    text, 0, [&] { return stars[asked++]; });
                                const bool tool_valid = tool.judged == zq_printf::verdict::valid;
                                bool same = tool_valid == (end >= 0) && asked == taken;
                                if (same && tool_valid)
                                    same = static_cast<long>(tool.end) == end &&
                                           same_fields(tool.fields, library);
                                compared++;
                                valid += end >= 0;
                                if (!same && ++mismatches <= 10)
                                    ADD_FAILURE()
                                        << "\"" << text << "\" with stars " << wv << ", " << pv
                                        << ": library " << end << " taking " << taken << ", tool "
                                        << tool.end << " taking " << asked;
                            }
    EXPECT_EQ(mismatches, 0) << "of " << compared;
    // Both verdicts occur in quantity, so the comparison says something.
    EXPECT_GT(valid, compared / 50);
    EXPECT_LT(valid, compared / 2);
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
