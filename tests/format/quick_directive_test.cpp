// SPDX-License-Identifier: MIT
// The driver's quick recognition of common directives against the parser:
// every short directive it takes must give the parser's record and end.
#include <cstring>
#include <string>

#include <gtest/gtest.h>

#include "format/quick_directive.hpp"
#include "printable.hpp"

#include <libwchar/directive.hpp>

using namespace zq;
using zq::test::printable;

namespace {

bool same(const format_spec &a, const format_spec &b) {
    return a.justification == b.justification && a.sign_option == b.sign_option &&
           a.precision_given == b.precision_given && a.alternate_form == b.alternate_form &&
           a.argument_size == b.argument_size && a.conversion == b.conversion &&
           a.field_width == b.field_width && a.precision == b.precision;
}

// Every directive of up to four units over the units that matter to either
// reader, each followed by a unit that both must leave alone.
TEST(QuickDirective, GivesTheParsersRecord) {
    const std::u16string alphabet = u"0159l%-+ #.*hLdiuxXscopnfeg";
    std::u16string text;
    int taken = 0;
    const auto check = [&] {
        const std::u16string directive = text + u"9";
        format_spec quick{};
        const zq_wchar *end = quick_directive(directive.c_str(), quick);
        if (!end) return;
        taken++;
        format_spec parsed{};
        const auto r = grammar::parse_directive(
            directive.c_str(), [] { return 7; }, parsed);
        ASSERT_EQ(r.judged, grammar::verdict::valid) << printable(directive);
        EXPECT_EQ(end, r.end) << printable(directive);
        EXPECT_TRUE(same(quick, parsed)) << printable(directive);
    };
    for (std::size_t n = 1; n <= 4; n++) {
        std::size_t index[4] = {};
        for (;;) {
            text.clear();
            for (std::size_t i = 0; i < n; i++) text += alphabet[index[i]];
            check();
            std::size_t i = 0;
            while (i < n && ++index[i] == alphabet.size()) index[i++] = 0;
            if (i == n) break;
        }
    }
    // "%%" and the four-unit forms such as "0l9x" are among them.
    EXPECT_GT(taken, 100);
}

} // namespace
