// SPDX-License-Identifier: MIT
// __wStringWrite: bounded appends that drop what does not fit.
#include <string>

#include <gtest/gtest.h>

#include "format/sink.hpp"

using namespace zq;

namespace {

TEST(StringSink, AppendsUntilFullThenDrops) {
    std::u16string area(10, u'#');
    string_sink sink{area.data() + 1, 5, 0};
    EXPECT_EQ(__wStringWrite(sink, u"ab", 2), area.data() + 1);
    EXPECT_EQ(sink.written, 2u);
    EXPECT_EQ(__wStringWrite(sink, u"cdefg", 5), area.data() + 3); // only "cde" fits
    EXPECT_EQ(sink.written, 5u);
    EXPECT_EQ(__wStringWrite(sink, u"xyz", 3), area.data() + 6); // nothing fits
    EXPECT_EQ(sink.written, 5u);
    EXPECT_EQ(area, u"#abcde####");
}

TEST(StringSink, ZeroUnitsChangeNothing) {
    std::u16string area(4, u'#');
    string_sink sink{area.data(), 4, 1};
    EXPECT_EQ(__wStringWrite(sink, u"ab", 0), area.data() + 1);
    EXPECT_EQ(sink.written, 1u);
    EXPECT_EQ(area, u"####");
}

// A capacity of 0 never reaches the copy, so a null destination is never
// handed to it; the result is then the null position.
TEST(StringSink, NullDestinationOfCapacityZero) {
    string_sink sink{nullptr, 0, 0};
    EXPECT_EQ(__wStringWrite(sink, u"abc", 3), nullptr);
    EXPECT_EQ(sink.written, 0u);
}

} // namespace
