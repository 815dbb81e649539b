// SPDX-License-Identifier: MIT
// zq::format, zq::format_to and zq::formatted_size against zq_swprintf
// itself: every conversion and size, checked formats and run-time ones.
#include <libwchar.hpp>

#include <climits>
#include <cmath>
#include <type_traits>
#include <string>
#include <vector>

#include <gtest/gtest.h>

// The suite's name tells the C++20 program from the C++23 one.
#if __cplusplus > 202002L
#define LIBWCHAR_SUITE CxxFormat23
#else
#define LIBWCHAR_SUITE CxxFormat
#endif

namespace {

struct outcome {
    std::u16string text;
    int result;
};

// An argument as a C caller passes it: a string by its units.
template <class T> auto c_argument(const T &value) {
    if constexpr (std::is_same_v<T, std::u16string>)
        return value.c_str();
    else
        return value;
}

// What zq_swprintf stores and returns with a buffer of 600 units.
template <class... A> outcome library(const char16_t *format, const A &...args) {
    zq_wchar buffer[600];
    const int n = zq_swprintf(buffer, 600, format, c_argument(args)...);
    return {n >= 0 ? std::u16string(buffer, static_cast<size_t>(n)) : std::u16string(), n};
}

// The same through the header: format_to into the same room, format and
// formatted_size.
#define EXPECT_SAME(expected, fmt, ...)                                                         \
    do {                                                                                           \
        const outcome direct = library(fmt, __VA_ARGS__);                                       \
        zq_wchar buffer[600];                                                                      \
        const int n = zq::format_to(buffer, 600, fmt, __VA_ARGS__);                             \
        EXPECT_EQ(n, direct.result) << #fmt;                                                    \
        EXPECT_EQ(std::u16string(buffer, static_cast<size_t>(n)), direct.text) << #fmt;         \
        const auto text = zq::format(fmt, __VA_ARGS__);                                         \
        ASSERT_TRUE(text) << #fmt;                                                              \
        EXPECT_EQ(*text, direct.text) << #fmt;                                                  \
        EXPECT_EQ(zq::formatted_size(fmt, __VA_ARGS__), direct.result) << #fmt;              \
        EXPECT_EQ(direct.text, std::u16string_view(expected)) << #fmt;                          \
    } while (0)

TEST(LIBWCHAR_SUITE, IntegersOfEverySize) {
    const short s = -5;
    const signed char sc = 'A';
    const unsigned short us = 65535;
    EXPECT_SAME(u"-42", u"%d", -42);
    EXPECT_SAME(u"7|300|-5", u"%i|%hhd|%hd", 7, 300, s);
    EXPECT_SAME(u"65", u"%hhi", sc);
    EXPECT_SAME(u"-2147483648", u"%ld", -2147483647L - 1);
    EXPECT_SAME(u"-9223372036854775808", u"%lld", LLONG_MIN);
    EXPECT_SAME(u"1099511627776", u"%Ld", 1099511627776LL);
    EXPECT_SAME(u"4294967295", u"%u", 4294967295u);
    EXPECT_SAME(u"65535|255", u"%hu|%hhu", us, static_cast<unsigned char>(255));
    EXPECT_SAME(u"ff|FF|377", u"%x|%X|%o", 255u, 255u, 255u);
    EXPECT_SAME(u"ffffffff", u"%lx", 0xFFFFFFFFul);
    EXPECT_SAME(u"ffffffffffffffff|01777777777777777777777", u"%llx|%#llo", ULLONG_MAX, ULLONG_MAX);
    EXPECT_SAME(u"12345", u"%Lu", 12345ull);
    EXPECT_SAME(u"+00042|  -42|42   |", u"%+06d|%5ld|%-5hd|", 42, -42L, s == -5 ? 42 : 0);
    // char16_t and bool promote to int, and stand for an unsigned int too.
    EXPECT_SAME(u"65|65|1", u"%d|%u|%x", u'A', u'A', true);
}

// Every integer conversion with every size, each with a value of the type
// the size names, held against the library's own output.
#define EXPECT_AS_LIBRARY(fmt, ...)                                                                \
    do {                                                                                           \
        const outcome direct = library(fmt, __VA_ARGS__);                                          \
        ASSERT_GT(direct.result, 0) << #fmt;                                                       \
        zq_wchar buffer[600];                                                                      \
        EXPECT_EQ(zq::format_to(buffer, 600, fmt, __VA_ARGS__), direct.result) << #fmt;            \
        EXPECT_EQ(std::u16string(buffer, static_cast<size_t>(direct.result)), direct.text) << #fmt; \
        EXPECT_EQ(*zq::format(fmt, __VA_ARGS__), direct.text) << #fmt;                             \
    } while (0)
#define SIGNED_SIZES(c)                                                                            \
    EXPECT_AS_LIBRARY(u"%" c "|%hh" c "|%h" c "|%l" c "|%ll" c "|%L" c, -1234567, 300, -70000,    \
                      -2147483647L, LLONG_MIN, 1234567890123LL)
#define UNSIGNED_SIZES(c)                                                                          \
    EXPECT_AS_LIBRARY(u"%#" c "|%hh" c "|%h" c "|%l" c "|%ll" c "|%L" c, 4000000000u, 300u, 70000u, \
                      4294967295ul, ULLONG_MAX, 1234567890123ull)

TEST(LIBWCHAR_SUITE, EveryIntegerConversionAndSize) {
    SIGNED_SIZES("d");
    SIGNED_SIZES("i");
    UNSIGNED_SIZES("o");
    UNSIGNED_SIZES("u");
    UNSIGNED_SIZES("x");
    UNSIGNED_SIZES("X");
}

TEST(LIBWCHAR_SUITE, EveryFloatingConversionAndSize) {
    EXPECT_AS_LIBRARY(u"%e|%le|%Le|%E|%lE|%LE", 1e-300, -2.5, 3.25L, 1e300, 0.0, -0.5L);
    EXPECT_AS_LIBRARY(u"%f|%hhf|%lf|%Lf|%F|%hhF|%lF|%LF", 0.1, 1.5, -2.5, 3.25L, 1e20, 2.0f, 0.0, 1e-5L);
    EXPECT_AS_LIBRARY(u"%g|%lg|%Lg|%G|%lG|%LG", 1e-5, 123456.0, 0.0001L, 1e-100, 1e6, 2.5L);
}

TEST(LIBWCHAR_SUITE, PointersOfEverySize) {
    int x = 0;
    EXPECT_AS_LIBRARY(u"%p|%hhp|%hp|%lp|%llp|%Lp|%012p|%-12p|", &x, &x, &x, &x, &x, &x, &x, &x);
}

TEST(LIBWCHAR_SUITE, StarsTakeInts) {
    EXPECT_SAME(u"   42|42   |  3.1", u"%*d|%-*d|%*.*f", 5, 42, 5, 42, 5, 1, 3.14159);
    EXPECT_SAME(u"42     |", u"%*d|", -7, 42);
    EXPECT_SAME(u"x", u"%.*lc", 0, 0x78);
}

TEST(LIBWCHAR_SUITE, Pointers) {
    int x = 0;
    const void *null = nullptr;
    EXPECT_SAME(u"0x00000000", u"%p", null);
    EXPECT_SAME(u"0x00000000", u"%p", nullptr);
    const outcome direct = library(u"%p|%hp|%Lp", &x, &x, &x);
    ASSERT_GT(direct.result, 0);
    EXPECT_EQ(*zq::format(u"%p|%hp|%Lp", &x, &x, &x), direct.text);
    const char *narrow = "abc";
    EXPECT_EQ(*zq::format(u"%p", narrow), library(u"%p", narrow).text);
}

TEST(LIBWCHAR_SUITE, Floating) {
    const float f = 2.5f;
    EXPECT_SAME(u"1.000000e+00|-1.234560E+02", u"%e|%E", 1.0, -123.456);
    EXPECT_SAME(u"0.100000|1.000000|2.500000", u"%f|%F|%f", 0.1, 1.0, f);
    EXPECT_SAME(u"1e-05|1E-100|100000", u"%g|%G|%g", 1e-5, 1e-100, 100000.0);
    EXPECT_SAME(u"2.500000|2.5e+00|2.5", u"%hhf|%.1le|%lg", 2.5, 2.5, 2.5);
    EXPECT_SAME(u"1.500000|1.5e+00|1.5", u"%Lf|%.1Le|%LG", 1.5L, 1.5L, 1.5L);
    EXPECT_SAME(u"    -INF|-00inf", u"%8.2F|%06f", -HUGE_VAL, -HUGE_VAL);
}

TEST(LIBWCHAR_SUITE, CharactersAndStrings) {
    const char16_t wide[] = u"wide";
    const std::u16string owned = u"owned";
    const char *null_narrow = nullptr;
    EXPECT_SAME(u"A|\u263A|\u00E9", u"%c|%lc|%c", 'A', 0x263A, 0xE9);
    EXPECT_SAME(u"x|y", u"%lc|%lc", u'x', static_cast<zq_wint>('y'));
    EXPECT_SAME(u"narrow|wide", u"%s|%ls", "narrow", wide);
    EXPECT_SAME(u"owned|ow|   owned", u"%ls|%.2ls|%8ls", owned, owned, owned);
    EXPECT_SAME(u"[]|[]", u"[%s]|[%ls]", null_narrow, nullptr);
    EXPECT_SAME(u"%|100%", u"%%|%d%%", 100);
}

TEST(LIBWCHAR_SUITE, CountsOfEverySize) {
    int n = -1;
    signed char hh = -1;
    short h = -1;
    long l = -1;
    long long ll = -1, big = -1;
    EXPECT_EQ(zq::format_to(nullptr, 0, u"abc%n%hhn%hn%ln%lln%Ln", &n, &hh, &h, &l, &ll, &big), -1);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(hh, 3);
    EXPECT_EQ(h, 3);
    EXPECT_EQ(l, 3);
    EXPECT_EQ(ll, 3);
    EXPECT_EQ(big, 3);
    EXPECT_EQ(*zq::format(u"ab%ncd", &n), u"abcd");
    EXPECT_EQ(n, 2);
}

TEST(LIBWCHAR_SUITE, FormatToIsTheLibraryCall) {
    // Too small: -1, the first units and a 0, as zq_swprintf leaves them.
    zq_wchar ours[5] = {9, 9, 9, 9, 9}, theirs[5] = {9, 9, 9, 9, 9};
    EXPECT_EQ(zq::format_to(ours, 5, u"%d", 123456), zq_swprintf(theirs, 5, u"%d", 123456));
    EXPECT_EQ(std::u16string(ours, 5), std::u16string(theirs, 5));
    EXPECT_EQ(zq::format_to(ours, 0, u"abc"), -1);
}

TEST(LIBWCHAR_SUITE, LongOutputTakesTheSecondCall) {
    const std::u16string long_text(5000, u'q');
    const auto text = zq::format(u"<%ls|%509d>", long_text, 1);
    ASSERT_TRUE(text);
    EXPECT_EQ(text->size(), 5000u + 512u);
    EXPECT_EQ(text->substr(0, 3), u"<qq");
    EXPECT_EQ(text->back(), u'>');
    EXPECT_EQ(zq::formatted_size(u"<%ls|%509d>", long_text, 1), 5512);
    // A format too long to be copied into the frame with its "%n".
#define LIBWCHAR_TEN u"0123456789"
#define LIBWCHAR_HUNDRED LIBWCHAR_TEN LIBWCHAR_TEN LIBWCHAR_TEN LIBWCHAR_TEN LIBWCHAR_TEN \
    LIBWCHAR_TEN LIBWCHAR_TEN LIBWCHAR_TEN LIBWCHAR_TEN LIBWCHAR_TEN
    const auto long_format = zq::format(LIBWCHAR_HUNDRED LIBWCHAR_HUNDRED LIBWCHAR_HUNDRED u"|%d", 42);
    ASSERT_TRUE(long_format);
    EXPECT_EQ(long_format->size(), 303u);
    EXPECT_EQ(long_format->substr(296), u"6789|42");
    EXPECT_EQ(zq::formatted_size(LIBWCHAR_HUNDRED LIBWCHAR_HUNDRED LIBWCHAR_HUNDRED u"|%d", 42), 303);
#undef LIBWCHAR_HUNDRED
#undef LIBWCHAR_TEN
    // Exactly at the first call's room and one past it.
    for (size_t n : {508u, 509u, 510u, 511u}) {
        const std::u16string s(n, u'a');
        EXPECT_EQ(*zq::format(u"%ls", s), s) << n;
    }
}

TEST(LIBWCHAR_SUITE, RefusedDirectiveIsAnError) {
    // A precision the integer converter refuses for this value: the library
    // prints the rest as it stands, which zq::format reports instead.
    const auto small = zq::format(u"%.507d", 12);
    ASSERT_FALSE(small);
    EXPECT_EQ(small.error(), zq::format_errc::refused);
    const std::u16string long_text(3000, u'q');
    const auto long_one = zq::format(u"%ls%.507d", long_text, 12);
    ASSERT_FALSE(long_one);
    EXPECT_EQ(long_one.error(), zq::format_errc::refused);
    EXPECT_EQ(zq::formatted_size(u"%.507d", 12), -1);
    // One digit fits the limit.
    EXPECT_EQ(zq::format(u"%.507d", 1)->size(), 507u);
}

TEST(LIBWCHAR_SUITE, RuntimeFormats) {
    const std::u16string built = std::u16string(u"%d") + u"|%ls";
    const std::u16string owned = u"w";
    EXPECT_EQ(*zq::format(zq::runtime(built), 5, owned), u"5|w");
    zq_wchar buffer[16];
    EXPECT_EQ(zq::format_to(buffer, 16, zq::runtime(built.c_str()), 5, u"v"), 3);
    EXPECT_EQ(std::u16string(buffer), u"5|v");
    // Unchecked, so a directive the library prints literally is possible,
    // and is reported as refused.
    const auto bad = zq::format(zq::runtime(u"a%Sb"), 1);
    ASSERT_FALSE(bad);
    EXPECT_EQ(bad.error(), zq::format_errc::refused);
    EXPECT_EQ(zq::format_to(buffer, 16, zq::runtime(u"a%Sb"), 1), 4);
    // A '*' width above the limit is known only at run time.
    EXPECT_FALSE(zq::format(zq::runtime(u"%*d"), 600, 1));
}

TEST(LIBWCHAR_SUITE, ResultsPastIntMaxAreAnError) {
    // Seventeen arguments of 2^27 units each: 2^31 + 2^27 units in all.  The
    // library stops counting at INT_MAX, so the format's "%n" is not reached.
    const std::u16string s(size_t{1} << 27, u'z');
#define LIBWCHAR_SEVENTEEN u"%ls%ls%ls%ls%ls%ls%ls%ls%ls%ls%ls%ls%ls%ls%ls%ls%ls", s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s, s
    const auto huge = zq::format(LIBWCHAR_SEVENTEEN);
    ASSERT_FALSE(huge);
    EXPECT_EQ(huge.error(), zq::format_errc::too_long);
    EXPECT_EQ(zq::formatted_size(LIBWCHAR_SEVENTEEN), -1);
    // One fewer fits.
    EXPECT_EQ(zq::formatted_size(u"%ls%ls%ls%ls%ls%ls%ls%ls%ls%ls%ls%ls%ls%ls%ls", s, s, s, s, s, s, s, s, s, s, s,
                                 s, s, s, s),
              15 << 27);
#undef LIBWCHAR_SEVENTEEN
}

} // namespace
