// SPDX-License-Identifier: MIT
// How many times zq::format and zq::formatted_size call the library.  The
// program is linked with --wrap=zq_swprintf: the header's inline code is
// compiled into this program, so each of its calls reaches the wrapper below,
// which records the room it was given and formats with zq_vswprintf (a
// variadic call cannot be forwarded to __real_zq_swprintf).
#include <libwchar.hpp>

#include <cstdarg>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The count passed in each call since the last reset.
std::vector<size_t> calls;

} // namespace

extern "C" int __wrap_zq_swprintf(zq_wchar *buffer, size_t count, const zq_wchar *format, ...) {
    calls.push_back(count);
    va_list args;
    va_start(args, format);
    const int n = zq_vswprintf(buffer, count, format, args);
    va_end(args);
    return n;
}

namespace {

// The rooms of the calls that f makes.
template <class F> std::vector<size_t> rooms_of(F f) {
    calls.clear();
    f();
    return calls;
}

// The stack buffer's room: the directive limit's text and its terminator.
constexpr size_t stack_room = zq::grammar::directive_limit + 1;

TEST(CxxFormatCalls, OneCallWhenTheResultFitsTheStackBuffer) {
    zq::format_result r = zq::format_errc::none;
    EXPECT_EQ(rooms_of([&] { r = zq::format(u"%d|%ls", 42, u"w"); }), std::vector<size_t>{stack_room});
    EXPECT_EQ(*r, u"42|w");
    // The longest result that fits: the limit's width.
    EXPECT_EQ(rooms_of([&] { r = zq::format(u"%509d", 7); }), std::vector<size_t>{stack_room});
    EXPECT_EQ(r->size(), 509u);
}

TEST(CxxFormatCalls, TwoCallsWhenItDoesNot) {
    // One unit past the stack buffer, then a long string: the second call
    // gets exactly the result and its terminator.
    zq::format_result r = zq::format_errc::none;
    EXPECT_EQ(rooms_of([&] { r = zq::format(u"x%509d", 7); }), (std::vector<size_t>{stack_room, 511}));
    EXPECT_EQ(r->size(), 510u);
    const std::u16string s(5000, u'q');
    EXPECT_EQ(rooms_of([&] { r = zq::format(u"<%ls>", s); }), (std::vector<size_t>{stack_room, 5003}));
    EXPECT_EQ(*r, u"<" + s + u">");
}

TEST(CxxFormatCalls, RefusedDirectiveTakesOneCall) {
    // The first call already shows the refusal (its "%n" is not reached),
    // whether or not the text would have fitted.
    zq::format_result r = zq::format_errc::none;
    EXPECT_EQ(rooms_of([&] { r = zq::format(u"%.507d", 12); }), std::vector<size_t>{stack_room});
    EXPECT_EQ(r.error(), zq::format_errc::refused);
    const std::u16string s(3000, u'q');
    EXPECT_EQ(rooms_of([&] { r = zq::format(u"%ls%.507d", s, 12); }), std::vector<size_t>{stack_room});
    EXPECT_EQ(r.error(), zq::format_errc::refused);
}

TEST(CxxFormatCalls, EmptyFormatTakesOneCall) {
    zq::format_result r = zq::format_errc::none;
    EXPECT_EQ(rooms_of([&] { r = zq::format(u""); }), std::vector<size_t>{stack_room});
    ASSERT_TRUE(r);
    EXPECT_EQ(*r, u"");
}

TEST(CxxFormatCalls, FormattedSizeTakesOneCallAndStoresNothing) {
    int n = 0;
    const std::u16string s(5000, u'q');
    EXPECT_EQ(rooms_of([&] { n = zq::formatted_size(u"<%ls>", s); }), std::vector<size_t>{0});
    EXPECT_EQ(n, 5002);
    EXPECT_EQ(rooms_of([&] { n = zq::formatted_size(u"%.507d", 12); }), std::vector<size_t>{0});
    EXPECT_EQ(n, -1);
    EXPECT_EQ(rooms_of([&] { n = zq::formatted_size(u""); }), std::vector<size_t>{0});
    EXPECT_EQ(n, 0);
}

} // namespace
