// SPDX-License-Identifier: MIT
// Formats that must not compile: the test table in CMakeLists.txt builds
// this file once for each case, with LIBWCHAR_CASE naming the case, and
// holds the compiler's message against what the case expects.
#include <libwchar.hpp>

#include <string>
#include <string_view>

// Gives the compiler one faulty call at a time: LIBWCHAR_CASE selects a branch, and the
// preprocessor drops the others, so a message can come from that case alone. The parameters supply
// argument types that a literal cannot, and the casts to void keep those a case does not use from
// raising warnings of their own.
void mistakes(const char16_t *wide, std::u16string_view view, long *long_count) {
    zq_wchar buffer[64];
    (void)buffer, (void)wide, (void)view, (void)long_count;
// Passes at least one argument after the format; the cases without arguments call the header
// directly.
#define CHECK(format, ...) (void)zq::format_to(buffer, 64, format, __VA_ARGS__)
#if LIBWCHAR_CASE == 1
    CHECK(u"[%s] [%S] [%d]", wide, wide, 1.5);
#elif LIBWCHAR_CASE == 2
    CHECK(u"[%S]", wide);
#elif LIBWCHAR_CASE == 3
    CHECK(u"[%d]", 1.5);
#elif LIBWCHAR_CASE == 4
    CHECK(u"%ld", 1);
#elif LIBWCHAR_CASE == 5
    CHECK(u"%d %d", 1);
#elif LIBWCHAR_CASE == 6
    CHECK(u"%d", 1, 2);
#elif LIBWCHAR_CASE == 7
    CHECK(u"%I64d", 5LL);
#elif LIBWCHAR_CASE == 8
    CHECK(u"%hs", "narrow");
#elif LIBWCHAR_CASE == 9
    CHECK(u"%a", 1.0);
#elif LIBWCHAR_CASE == 10
    (void)zq::format_to(buffer, 64, u"%5%");
#elif LIBWCHAR_CASE == 11
    CHECK(u"%ls", view);
#elif LIBWCHAR_CASE == 12
    CHECK(u"%C", 'x');
#elif LIBWCHAR_CASE == 13
    CHECK(u"%zu", sizeof buffer);
#elif LIBWCHAR_CASE == 14
    CHECK(u"%.3c", 'x');
#elif LIBWCHAR_CASE == 15
    // One more than 509, the widest field a directive may ask for.
    CHECK(u"%510d", 1);
#elif LIBWCHAR_CASE == 16
    CHECK(u"%.600f", 1.0);
#elif LIBWCHAR_CASE == 17
    CHECK(u"%*d", 1.0, 1);
#elif LIBWCHAR_CASE == 18
    CHECK(u"%n", long_count);
#elif LIBWCHAR_CASE == 19
    CHECK(u"%u", -1);
#elif LIBWCHAR_CASE == 20
    // 1L is a long, a type distinct from long long even where both have 64 bits.
    CHECK(u"%lld", 1L);
#elif LIBWCHAR_CASE == 21
    CHECK(u"%f", 1.0L);
#elif LIBWCHAR_CASE == 22
    CHECK(u"%p", 0);
#elif LIBWCHAR_CASE == 23
    (void)zq::format(u"100%");
#elif LIBWCHAR_CASE == 24
    CHECK(u"%hhe", 1.0);
#elif LIBWCHAR_CASE == 25
    CHECK(u"%1$d", 1);
#elif LIBWCHAR_CASE == 26
    CHECK(u"%s", std::string("narrow"));
#elif LIBWCHAR_CASE == 27
    CHECK(u"%D", 1);
#elif LIBWCHAR_CASE == 28
    CHECK(u"%c", u"x");
#elif LIBWCHAR_CASE == 29
    (void)zq::formatted_size(u"%-*d", 5);
#elif LIBWCHAR_CASE == 31
    CHECK(u"%.*c", 3, 'x');
#elif LIBWCHAR_CASE == 32
    CHECK(u"%hc", 'x');
#elif LIBWCHAR_CASE == 33
    CHECK(u"[%-%]", 1);
#elif LIBWCHAR_CASE == 34
    CHECK(u"%d%ll", 1);
#elif LIBWCHAR_CASE == 30
    // A pointer variable is no constant expression, so its text cannot be checked during
    // compilation; zq::runtime is the way to pass such a format.
    const char16_t *runtime_text = u"%d";
    CHECK(runtime_text, 1);
#endif
}
