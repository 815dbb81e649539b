// SPDX-License-Identifier: MIT
// zq_swprintf and zq_vswprintf: literal text, fields, the arguments of each
// size, the count, the finishing rules and the limits of the total.
#include <array>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>
#include <libwchar.h>

#include "format_check.hpp"
#include "guarded_units.hpp"
#include "huge_area.hpp"
#include "printable.hpp"

using format_check::formats;
using format_check::formats_at;
using zq::test::guarded;
using zq::test::printable;

namespace {

// long and pointers are 64 bits (LP64) or 32 bits (ILP32).
constexpr bool lp64 = sizeof(long) == 8 && sizeof(void *) == 8;
static_assert(lp64 || (sizeof(long) == 4 && sizeof(void *) == 4), "neither LP64 nor ILP32");

// 8 bytes 0xFF with `value` stored over the first ones, as a count store of
// its type leaves them.
template <typename T>
std::array<unsigned char, 8> stored(T value) {
    std::array<unsigned char, 8> bytes;
    bytes.fill(0xFF);
    std::memcpy(bytes.data(), &value, sizeof value);
    return bytes;
}

TEST(FormatDriver, LiteralText) {
    EXPECT_TRUE(formats(u"", u""));
    EXPECT_TRUE(formats(u"a", u"a"));
    EXPECT_TRUE(formats(u"hello, world", u"hello, world"));
    EXPECT_TRUE(formats(u"\u00e9\uffff\u0001", u"\u00e9\uffff\u0001"));
}

// The examples of a 5-unit buffer, with the guard units checked.
TEST(FormatDriver, CapacityFive) {
    EXPECT_TRUE(formats_at(5, u"abcd", u"abcd"));
    EXPECT_TRUE(formats_at(5, u"abcde", u"abcde"));
    EXPECT_TRUE(formats_at(5, u"abcdefgh", u"abcdefgh"));
    zq_wchar buffer[5];
    EXPECT_EQ(zq_swprintf(buffer, 5, u"abcd"), 4);
    EXPECT_EQ(zq_swprintf(buffer, 5, u"abcde"), -1);
    EXPECT_EQ(std::u16string(buffer), u"abcd");
}

TEST(FormatDriver, CapacityZeroWritesNothing) {
    zq_wchar unit = u'#';
    EXPECT_EQ(zq_swprintf(&unit, 0, u""), -1);
    EXPECT_EQ(zq_swprintf(&unit, 0, u"abc%d", 5), -1);
    EXPECT_EQ(unit, u'#');
    EXPECT_EQ(zq_swprintf(nullptr, 0, u""), -1);
    EXPECT_EQ(zq_swprintf(nullptr, 0, u"%s%ls%5d", "abc", u"de", 7), -1);
    // A null buffer counts like any other of capacity 0.
    int n = -1;
    EXPECT_EQ(zq_swprintf(nullptr, 0, u"abc%5d%n", 7, &n), -1);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(zq_swprintf(&unit, 0, u"abc%5d%n", 7, &n), -1);
    EXPECT_EQ(n, 8);
    EXPECT_EQ(unit, u'#');
}

TEST(FormatDriver, IntegerFields) {
    EXPECT_TRUE(formats(u"   42", u"%5d", 42));
    EXPECT_TRUE(formats(u"42   |", u"%-5d|", 42));
    EXPECT_TRUE(formats(u"-0042", u"%05d", -42));
    EXPECT_TRUE(formats(u"+00042", u"%+06d", 42));
    EXPECT_TRUE(formats(u"12345", u"%3d", 12345));
    EXPECT_TRUE(formats(u"  -005", u"%6.3d", -5));
    EXPECT_TRUE(formats(u"-005  |", u"%-6.3d|", -5));
    EXPECT_TRUE(formats(u"     ", u"%5.0d", 0));
    EXPECT_TRUE(formats(u"       123", u"%010.3d", 123));
    EXPECT_TRUE(formats(u"0x0000ff", u"%#08x", 255));
    EXPECT_TRUE(formats(u"  0xff", u"%#6x", 255));
    EXPECT_TRUE(formats(u"0XFF  ", u"%-#6X", 255));
    EXPECT_TRUE(formats(u" 0042", u"% 05d", 42));
    EXPECT_TRUE(formats(u"  017", u"%#5o", 15));
    EXPECT_TRUE(formats(u"0000000017", u"%#010o", 15));
    EXPECT_TRUE(formats(u"4294967295", u"%u", -1));
    EXPECT_TRUE(formats(u"-2147483648", u"%d", INT_MIN));
    EXPECT_TRUE(formats(u"x=1, y=-2, z=ff.", u"x=%d, y=%i, z=%x.", 1, -2, 255));
}

// Each size takes the argument of its type: the arguments after it are read
// in the right places only when it did.
TEST(FormatDriver, IntegerSizes) {
    EXPECT_TRUE(formats(u"300|7", u"%hhd|%d", 300, 7));
    EXPECT_TRUE(formats(u"300|7", u"%hhu|%d", 300, 7));
    EXPECT_TRUE(formats(u"1|7", u"%hd|%d", 65537, 7));
    EXPECT_TRUE(formats(u"-1|7", u"%hi|%d", 65535, 7));
    EXPECT_TRUE(formats(u"-32768", u"%hd", 32768));
    EXPECT_TRUE(formats(u"65535|7", u"%hu|%d", -1, 7));
    EXPECT_TRUE(formats(u"ffff|7", u"%hx|%d", -1, 7));
    EXPECT_TRUE(formats(u"177777", u"%ho", -1));
    // 'l' takes a long of the platform's width, 64 or 32 bits, and prints all
    // of it.
    EXPECT_TRUE(
        formats(lp64 ? u"-9223372036854775808|7" : u"-2147483648|7", u"%ld|%d", LONG_MIN, 7));
    EXPECT_TRUE(
        formats(lp64 ? u"18446744073709551615|7" : u"4294967295|7", u"%lu|%d", ULONG_MAX, 7));
    EXPECT_TRUE(formats(lp64 ? u"ffffffffffffffff|7" : u"ffffffff|7", u"%lx|%d", -1L, 7));
    EXPECT_TRUE(formats(lp64 ? u"1777777777777777777777" : u"37777777777", u"%lo", -1L));
    EXPECT_TRUE(formats(u"-1|7", u"%li|%d", -1L, 7));
    EXPECT_TRUE(formats(u"-9223372036854775808|7", u"%lld|%d", LLONG_MIN, 7));
    EXPECT_TRUE(formats(u"FFFFFFFFFFFFFFFF|7", u"%llX|%d", -1LL, 7));
    EXPECT_TRUE(formats(u"123456789012|7", u"%Ld|%d", 123456789012LL, 7));
    EXPECT_TRUE(formats(u"123456789012|7", u"%Lu|%d", 123456789012ULL, 7));
    EXPECT_TRUE(formats(u"4294967296|7", u"%llu|%d", 4294967296ULL, 7));
}

// 'p' prints the whole pointer, of the platform's width, in at least 8
// digits.
TEST(FormatDriver, Pointers) {
    EXPECT_TRUE(formats(u"0x00000000|7", u"%p|%d", static_cast<void *>(nullptr), 7));
    EXPECT_TRUE(formats(u"0x00001234", u"%p", reinterpret_cast<void *>(0x1234)));
    const auto wide = static_cast<std::uintptr_t>(lp64 ? 0x123456789abcULL : 0x89abcdefULL);
    EXPECT_TRUE(formats(lp64 ? u"0x123456789abc|7" : u"0x89abcdef|7", u"%p|%d",
                        reinterpret_cast<void *>(wide), 7));
    EXPECT_TRUE(formats(lp64 ? u"0xffffffffffffffff" : u"0xffffffff", u"%p",
                        reinterpret_cast<void *>(UINTPTR_MAX)));
    EXPECT_TRUE(formats(u"0x1234", u"%05p", reinterpret_cast<void *>(0x1234)));
    EXPECT_TRUE(formats(u"0x00000000001234", u"%016p", reinterpret_cast<void *>(0x1234)));
    EXPECT_TRUE(formats(u"0x00001234  |", u"%-12p|", reinterpret_cast<void *>(0x1234)));
    EXPECT_TRUE(formats(u"0x00001234", u"%.3p", reinterpret_cast<void *>(0x1234)));
    EXPECT_TRUE(formats(u"0x00001234", u"%hp", reinterpret_cast<void *>(0x1234)));
    EXPECT_TRUE(formats(u"0x00001234", u"%Lp", reinterpret_cast<void *>(0x1234)));
}

TEST(FormatDriver, StarValuesInOrder) {
    EXPECT_TRUE(formats(u"   42|", u"%*d|", 5, 42));
    EXPECT_TRUE(formats(u"42     |", u"%*d|", -7, 42));
    EXPECT_TRUE(formats(u"42     |", u"%-*d|", 7, 42));
    EXPECT_TRUE(formats(u"  00042|9", u"%*.*d|%d", 7, 5, 42, 9));
    EXPECT_TRUE(formats(u"00042|9", u"%05.*d|%d", -1, 42, 9)); // negative: as if none
    EXPECT_TRUE(formats(u"ab   |  c", u"%-*s|%*s", 5, "ab", 3, "c"));
    EXPECT_TRUE(formats(u"   ab", u"%*.*s", 5, 2, "abc"));
}

// Integers with no precision and no '#' are written straight into the
// destination when their field fits, else through the converter; both must
// give the C library's text for these forms, at every capacity.
template <typename T>
testing::AssertionResult formats_like_c(const char *format, T value) {
    char want[128];
    std::snprintf(want, sizeof want, format, value);
    const std::u16string wide_format(format, format + std::strlen(format));
    return formats(std::u16string(want, want + std::strlen(want)), wide_format.c_str(), value);
}

TEST(FormatDriver, PlainIntegersAsTheCLibraryWritesThem) {
    const char *const int_formats[] = {"%d",    "%i",     "%u",    "%x",    "%X",   "%5d",  "%-5d|",
                                       "%05d",  "%+d",    "% d",   "%+05d", "% 5d", "%08x", "%8X",
                                       "%-8x|", "%0d",    "%9u",   "%+u",   "% x",  "%hd",  "%hu",
                                       "%64d",  "%-64d|", "%064d", "%065d", "%65u", "%064x"};
    std::vector<int> ints = {0, 1, -1, INT_MIN, INT_MAX, 0x7FFF, 0x8000, -0x8000, 65537};
    for (int p = 10;; p *= 10) {
        ints.insert(ints.end(), {p - 1, p, -p, 1 - p});
        if (p > INT_MAX / 10) break;
    }
    for (const char *format : int_formats)
        for (const int v : ints) EXPECT_TRUE(formats_like_c(format, v));

    const char *const long_long_formats[] = {"%lld",     "%llu",    "%llx",  "%20lld",
                                             "%-21lld|", "%022lld", "%+lld", "%016llX"};
    std::vector<long long> longs = {0, 1, -1, LLONG_MIN, LLONG_MAX};
    for (long long p = 10;; p *= 10) {
        longs.insert(longs.end(), {p - 1, p, -p});
        if (p > LLONG_MAX / 10) break;
    }
    for (const char *format : long_long_formats)
        for (const long long v : longs) EXPECT_TRUE(formats_like_c(format, v));

    const char *const long_formats[] = {"%ld", "%lu", "%lx", "%+12ld", "%-24lu|", "%li"};
    for (const char *format : long_formats)
        for (const long v : {0L, 1L, -1L, LONG_MIN, LONG_MAX, 1000000L})
            EXPECT_TRUE(formats_like_c(format, v));
}

// 509 is the widest field; wider ones are invalid and go out literally.
TEST(FormatDriver, WidthLimit) {
    EXPECT_TRUE(formats(std::u16string(508, u' ') + u"7", u"%509d", 7));
    EXPECT_TRUE(formats(u"7" + std::u16string(508, u' ') + u"|", u"%-509d|", 7));
    EXPECT_TRUE(formats(u"a%510db", u"a%510db", 7));
    EXPECT_TRUE(formats(std::u16string(508, u' ') + u"7", u"%*d", 509, 7));
    EXPECT_TRUE(formats(u"a%*db", u"a%*db", 510, 7));
    EXPECT_TRUE(formats(u"a%*db", u"a%*db", -510, 7));
    EXPECT_TRUE(formats(u"a%*db", u"a%*db", INT_MIN, 7));
    EXPECT_TRUE(formats(u"a%99999999999db", u"a%99999999999db", 7));
}

// The converter's limit: refused directives go out literally.
TEST(FormatDriver, PrecisionLimit) {
    EXPECT_TRUE(formats(std::u16string(506, u'0') + u"5", u"%.507d", 5));
    EXPECT_TRUE(formats(u"x%.508dy", u"x%.508dy", 5));
    EXPECT_TRUE(formats(u"%.600d", u"%.600d", 5));
    EXPECT_TRUE(formats(u"a%.2147483647d", u"a%.2147483647d", 0));
    EXPECT_TRUE(formats(u"a%.99999999999d", u"a%.99999999999d", 0));
    EXPECT_TRUE(formats(u"a%.*d", u"a%.*d", INT_MAX, 1));
    EXPECT_TRUE(formats(u"-" + std::u16string(506, u'0') + u"5", u"%0508d", -5));
    EXPECT_TRUE(formats(u"%0508d", u"%0508d", 5));
}

// The rest of the format from the invalid directive's '%' goes out as it
// stands and is counted; no further argument is taken.
TEST(FormatDriver, InvalidDirectiveMidFormat) {
    EXPECT_TRUE(formats(u"ab%qcd%d", u"ab%qcd%d", 5));
    EXPECT_TRUE(formats(u"1 %5% 2 %d", u"%d %5% 2 %d", 1, 2));
    EXPECT_TRUE(formats(u"7%", u"%d%", 7));
    EXPECT_TRUE(formats(u"7%-", u"%d%-", 7));
    EXPECT_TRUE(formats(u"x%hhe %d %s", u"x%hhe %d %s", 1.0, 5, "s"));
    EXPECT_TRUE(formats(u"%.3c|%d", u"%.3c|%d", 'a', 5));
    EXPECT_TRUE(formats(u"ok %a", u"ok %a", 1.0));
    EXPECT_TRUE(formats(u"%ll", u"%ll"));
    EXPECT_TRUE(formats(u"%%%", u"%%%%%"));
}

TEST(FormatDriver, InvalidDirectiveStopsCounting) {
    int count = -1;
    zq_wchar buffer[32];
    EXPECT_EQ(zq_swprintf(buffer, 32, u"ab%q%n", &count), 6);
    EXPECT_EQ(count, -1); // the 'n' after the invalid directive is text
}

TEST(FormatDriver, CountStores) {
    zq_wchar buffer[32];
    int n = -1;
    EXPECT_EQ(zq_swprintf(buffer, 32, u"abc%n", &n), 3);
    EXPECT_EQ(n, 3);
    EXPECT_EQ(zq_swprintf(buffer, 2, u"abcdef%n", &n), -1);
    EXPECT_EQ(n, 6); // the units that did not fit count
    EXPECT_EQ(zq_swprintf(buffer, 0, u"abcdef%n", &n), -1);
    EXPECT_EQ(n, 6);

    // Each size stores the count as its own type, in the platform's width and
    // byte order, and nothing beside it.
    struct store_case {
        const char16_t *format;
        std::array<unsigned char, 8> after; // the 8 bytes, first filled with 0xFF
    };
    const store_case stores[] = {
        {u"%3d%hn", stored<short>(3)},      {u"%3d%hhn", stored<signed char>(3)},
        {u"%3d%n", stored<int>(3)},         {u"%3d%ln", stored<long>(3)},
        {u"%3d%lln", stored<long long>(3)}, {u"%3d%Ln", stored<long long>(3)},
        {u"%3d%-+#08.3n", stored<int>(3)}, // flags, width and precision do nothing
    };
    for (const store_case &c : stores) {
        alignas(8) std::array<unsigned char, 8> area;
        area.fill(0xFF);
        EXPECT_EQ(zq_swprintf(buffer, 32, c.format, 1, area.data()), 3);
        EXPECT_EQ(area, c.after) << printable(c.format);
    }

    // The low bits of a total that does not fit the store.
    std::u16string wide(300, u'x');
    signed char c = 0;
    short s = 0;
    EXPECT_EQ(zq_swprintf(buffer, 32, u"%ls%hhn%ls%ls%ls%ls%ls%ls%ls%hn", wide.c_str(), &c,
                          wide.c_str(), wide.c_str(), wide.c_str(), wide.c_str(), wide.c_str(),
                          wide.c_str(), wide.c_str(), &s),
              -1);
    EXPECT_EQ(c, static_cast<signed char>(300 & 0xFF));
    EXPECT_EQ(s, 2400);

    // Arguments after a count are taken in order.
    EXPECT_TRUE(formats(u"ab7", u"ab%n%d", &n, 7));
    EXPECT_EQ(n, 2);
}

int via_list(zq_wchar *buffer, size_t count, const zq_wchar *format, ...) {
    va_list args;
    va_start(args, format);
    const int result = zq_vswprintf(buffer, count, format, args);
    va_end(args);
    return result;
}

TEST(FormatDriver, VswprintfTakesTheList) {
    zq_wchar buffer[32];
    EXPECT_EQ(via_list(buffer, 32, u"%d-%s-%*d", 12, "ab", 4, 5), 10);
    EXPECT_EQ(std::u16string(buffer), u"12-ab-   5");
}

// A count of 2^32 or more is a large buffer, not a small one; where size_t
// is 32 bits the largest counts stand for them.
TEST(FormatDriver, CountIsNotCutTo32Bits) {
    zq_wchar buffer[16];
    for (auto &u : buffer) u = u'#';
    constexpr std::uint64_t big = std::uint64_t{1} << 32;
    constexpr bool wide = SIZE_MAX > UINT32_MAX;
    const size_t counts[] = {static_cast<size_t>(wide ? big : SIZE_MAX / 2 + 1),
                             static_cast<size_t>(wide ? big + 1 : SIZE_MAX - 1), SIZE_MAX};
    for (const size_t count : counts) {
        EXPECT_EQ(zq_swprintf(buffer, count, u"%d", 42), 2);
        EXPECT_EQ(std::u16string(buffer, 4), std::u16string(u"42\0#", 4));
    }
}

// A total that would pass INT_MAX ends the call with -1, the buffer
// terminated as for an output that does not fit. 127 strings of 2^24 bytes
// and one of 2^24 - 1 make exactly INT_MAX units without that much memory.
class FormatTotalLimit : public testing::Test {
  protected:
    static constexpr int last = (1 << 24) - 1;

    template <typename... Tail>
    int print(const char16_t *tail, Tail... tail_args) {
        std::u16string format;
        for (int i = 0; i < 127; i++) format += u"%s";
        format += tail;
        area_ = guarded({}, 10);
        return print(format, std::make_index_sequence<127>{}, tail_args...);
    }

    // The 10-unit buffer holds its first 9 units and a 0; the guards stay.
    testing::AssertionResult terminated() const {
        if (area_.head(10) == std::u16string_view(u"yyyyyyyyy\0", 10) && area_.fill_outside(10))
            return testing::AssertionSuccess();
        return testing::AssertionFailure() << printable(area_.whole());
    }

    const std::string text_ = std::string(std::size_t{1} << 24, 'y');
    guarded area_{{}, 10};

  private:
    template <std::size_t... I, typename... Tail>
    int print(const std::u16string &format, std::index_sequence<I...>, Tail... tail_args) {
        return zq_swprintf(area_.dst(), 10, format.c_str(),
                           (static_cast<void>(I), text_.c_str())..., tail_args...);
    }
};

TEST_F(FormatTotalLimit, ExactlyIntMaxIsCounted) {
    int at = -7;
    EXPECT_EQ(print(u"%.*s%n", last, text_.c_str(), &at), -1);
    EXPECT_EQ(at, INT_MAX);
    EXPECT_TRUE(terminated());
}

TEST_F(FormatTotalLimit, OneUnitMoreEndsTheCall) {
    int at = -7, after = -7;
    EXPECT_EQ(print(u"%.*s%nx%n", last, text_.c_str(), &at, &after), -1);
    EXPECT_EQ(at, INT_MAX);
    EXPECT_EQ(after, -7);
    EXPECT_TRUE(terminated());

    EXPECT_EQ(print(u"%.*s%%%n", last, text_.c_str(), &after), -1);
    EXPECT_EQ(after, -7);
    EXPECT_TRUE(terminated());
    EXPECT_EQ(print(u"%.*s%5d%n", last, text_.c_str(), 1, &after), -1);
    EXPECT_EQ(after, -7);
    EXPECT_TRUE(terminated());
    EXPECT_EQ(print(u"%.*s%lc%n", last, text_.c_str(), 'a', &after), -1);
    EXPECT_EQ(after, -7);
    EXPECT_TRUE(terminated());
    EXPECT_EQ(print(u"%.*s%ls%n", last, text_.c_str(), u"a", &after), -1);
    EXPECT_EQ(after, -7);
    EXPECT_TRUE(terminated());
    // The literal tail of an invalid directive.
    EXPECT_EQ(print(u"%.*s%q%n", last, text_.c_str()), -1);
    EXPECT_TRUE(terminated());
}

TEST_F(FormatTotalLimit, LongStringPastIntMax) {
    int at = -7, after = -7;
    EXPECT_EQ(print(u"%n%s%n", &at, text_.c_str(), &after), -1);
    EXPECT_EQ(at, 127 << 24);
    EXPECT_EQ(after, -7);
    EXPECT_TRUE(terminated());
    // Empty texts and fields add nothing and pass.
    EXPECT_EQ(print(u"%.*s%c%.0s%n", last, text_.c_str(), 0, "abc", &after), -1);
    EXPECT_EQ(after, INT_MAX);
}

#if defined(__linux__) && SIZE_MAX > UINT32_MAX
// One narrow string of 2^31 bytes 'y' and its 0, made of a single 2 MiB chunk
// mapped again and again, so that it costs 2 MiB of memory.
class FormatHugeString : public testing::Test {
  protected:
    static constexpr std::size_t chunk = zq::test::huge_area::chunk;
    static constexpr std::size_t length = std::size_t{1} << 31;

    void SetUp() override {
        ASSERT_TRUE(area_.ok());
        text_ = area_.begin();
    }

    const zq::test::huge_area area_{length, 'y', 1}; // the 0 in the tail
    const char *text_ = nullptr;
};

// A field that would take the total past INT_MAX still fills the buffer
// before the call gives -1.
TEST_F(FormatHugeString, FieldPastIntMaxStillFillsTheBuffer) {
    ASSERT_EQ(text_[length - 1], 'y');
    ASSERT_EQ(text_[length], 0);
    // Only the first 99 units of the output matter to a buffer of 100.
    const std::u16string output = u"abc" + std::u16string(97, u'y');
    EXPECT_TRUE(formats_at(100, output, u"abc%s%d", text_, 1));
    EXPECT_TRUE(formats_at(100, output, u"abc%.*s", INT_MAX, text_));
}

// With room for all of it, an output longer than INT_MAX units is stored
// whole and answers -1, and the 0 follows it, not at the buffer's last place:
// the units in between were never written. The destination holds 2^31 + 100
// units; all but its last 2 MiB are one shared 2 MiB chunk mapped again and
// again, so that it costs 4 MiB of memory.
TEST_F(FormatHugeString, TotalPastIntMaxEndsWithTheUnitsStored) {
    const std::size_t capacity = length + 100, bytes = capacity * sizeof(zq_wchar);
    const std::size_t shared = bytes / chunk * chunk - chunk;
    const zq::test::huge_area area(shared, zq_wchar{0}, bytes - shared, true);
    ASSERT_TRUE(area.ok());
    std::memset(area.tail(), 0xAA, bytes - shared);

    auto *buffer = area.begin<zq_wchar>();
    EXPECT_EQ(zq_swprintf(buffer, capacity, u"ab%s", text_), -1);
    const std::size_t end = length + 2; // "ab" and the string
    EXPECT_EQ(buffer[end - 1], u'y');
    EXPECT_EQ(buffer[end], 0);
    EXPECT_EQ(buffer[end + 1], 0xAAAA);
    EXPECT_EQ(buffer[capacity - 1], 0xAAAA);
}
#elif defined(__linux__)
// A 32-bit size_t holds neither the 2^31 + 1 bytes of the string nor the
// 2^32 bytes of the destination, and no object can be larger than 2^31 - 1.
TEST(FormatHugeString, FieldPastIntMaxStillFillsTheBuffer) {
    GTEST_SKIP() << "a string of 2^31 bytes does not fit a 32-bit address space";
}
TEST(FormatHugeString, TotalPastIntMaxEndsWithTheUnitsStored) {
    GTEST_SKIP() << "a destination of 2^31 + 100 units does not fit a 32-bit size_t";
}
#endif

} // namespace
