// SPDX-License-Identifier: MIT
// Runs every example of docs/reference.md through the library and compares the
// result with what the reference shows.  The examples themselves come from
// reference_examples.inc, which extract_examples writes from the reference at
// build time; a failure names the line of the reference.
#include <algorithm>
#include <array>
#include <cerrno>
#include <climits>
#include <cstddef>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <libwchar.h>

#include "guarded_units.hpp"
#include "printable.hpp"

using zq::test::guarded;
using zq::test::printable;

namespace {

// The units of a string literal, all of them: a "\0" inside counts.
#define WANT(literal) std::u16string_view(literal, sizeof(literal) / sizeof(char16_t) - 1)

// Failures inside a helper are reported with the reference line of the call.
#define EXAMPLE(...)                                                                               \
    do {                                                                                           \
        SCOPED_TRACE("the example on this line of the reference");                                \
        __VA_ARGS__;                                                                               \
    } while (0)

// The two data models the reference shows outputs for.
constexpr bool lp64 = sizeof(long) == 8 && sizeof(void *) == 8;
static_assert(lp64 || (sizeof(long) == 4 && sizeof(void *) == 4), "neither LP64 nor ILP32");

constexpr std::optional<std::u16string_view> nothing_stored;

// zq_swprintf into a roomy buffer: the output, its terminator, its count,
// and nothing written past the terminator.
template <class... Arguments>
void expect_format(const zq_wchar *format, std::u16string_view want, Arguments... arguments) {
    guarded buffer({}, 1024);
    const int result = zq_swprintf(buffer.dst(), buffer.size(), format, arguments...);
    ASSERT_LT(want.size(), buffer.size());
    EXPECT_EQ(result, static_cast<int>(want.size()));
    EXPECT_EQ(printable(buffer.head(want.size())), printable(want));
    EXPECT_EQ(buffer.dst()[want.size()], 0);
    EXPECT_TRUE(buffer.fill_outside(want.size() + 1)) << "units written outside the output";
}

// zq_swprintf into a buffer of the given capacity, with guard units after it.
template <class... Arguments>
void expect_bounded(size_t capacity, const zq_wchar *format,
                    std::optional<std::u16string_view> want, int want_result,
                    Arguments... arguments) {
    guarded buffer({}, 64);
    ASSERT_LE(capacity, buffer.size());
    const int result = zq_swprintf(buffer.dst(), capacity, format, arguments...);
    EXPECT_EQ(result, want_result);
    size_t stored = 0;
    if (want) {
        ASSERT_LT(want->size(), capacity);
        EXPECT_EQ(printable(buffer.head(want->size())), printable(*want));
        EXPECT_EQ(buffer.dst()[want->size()], 0);
        stored = want->size() + 1;
    }
    EXPECT_TRUE(buffer.fill_outside(stored)) << "units written past what the reference shows";
}

template <class T, class U>
    requires std::is_integral_v<T> && std::is_integral_v<U>
void check_value(T got, U want) {
    // Unary plus promotes char16_t, char and bool to arithmetic types.
    EXPECT_TRUE(std::cmp_equal(+got, +want)) << "got " << +got << ", the reference shows " << +want;
}

void check_value(const zq_wchar *got, std::nullptr_t) { EXPECT_EQ(got, nullptr); }

// A string or buffer against a literal: every unit of the literal, its final 0 included.
template <size_t N>
void check_value(const zq_wchar *got, const char16_t (&want)[N]) {
    ASSERT_NE(got, nullptr);
    EXPECT_EQ(printable({got, N}), printable({want, N}));
}

// The examples are C as a reader writes it, casts included.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wold-style-cast"
#include "reference_examples.inc"
#pragma GCC diagnostic pop

TEST(Reference, DeclaresEveryFunctionOnce) {
    constexpr std::array<std::string_view, 30> exported = {
        "zq_wcslen",   "zq_wcscpy",   "zq_wcsncpy",  "zq_wcscat",    "zq_wcsncat",
        "zq_wcscmp",   "zq_wcsncmp",  "zq_wcsicmp",  "zq_wcsnicmp",  "zq_wcschr",
        "zq_wcsrchr",  "zq_wcsstr",   "zq_wcstok",   "zq_wmemchr",   "zq_wmemcmp",
        "zq_wmemset",  "zq_wmemmove", "zq_wmemcpy",  "zq_iswdigit",  "zq_iswalpha",
        "zq_iswspace", "zq_iswupper", "zq_towlower", "zq_towupper",  "zq_wcstol",
        "zq_wtoi",     "zq_vswprintf", "zq_swprintf", "zq_mbtowc",   "zq_mbstowcs"};
    auto documented = documented_functions;
    auto expected = exported;
    std::sort(documented.begin(), documented.end());
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(std::vector<std::string_view>(documented.begin(), documented.end()),
              std::vector<std::string_view>(expected.begin(), expected.end()));
}

// The CMake the reference shows is the CMake that the install tests build.
TEST(Reference, CMakeSnippetsAreBuiltByTheInstallTests) {
    std::string consumers;
    for (const char *project : {"consumer-cmake", "consumer-bundle"}) {
        std::ifstream in(std::string(LIBWCHAR_CONSUMERS) + "/" + project + "/CMakeLists.txt");
        ASSERT_TRUE(in) << project;
        consumers.append(std::istreambuf_iterator<char>(in), {});
    }
    ASSERT_FALSE(cmake_snippets.empty());
    for (std::string_view snippet : cmake_snippets) {
        std::istringstream lines{std::string(snippet)};
        for (std::string line; std::getline(lines, line);)
            EXPECT_NE(consumers.find(line), std::string::npos) << "not built by a test: " << line;
    }
}

} // namespace
