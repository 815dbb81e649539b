#include <cstdint>
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include <libwchar.h>

using namespace std::literals;

namespace {

constexpr std::ptrdiff_t none = -1;

// The position a search returned, or none for null; a pointer outside the
// string shows as a position outside it.
std::ptrdiff_t position(const zq_wchar *found, const std::u16string &s) {
    return found ? found - s.c_str() : none;
}

struct unit_case {
    std::u16string_view s; // terminated after its last unit
    zq_wint c;
    std::ptrdiff_t first, last;
};

const unit_case unit_cases[] = {
    {u"abcabc"sv, u'b', 1, 4},
    {u"abcabc"sv, u'a', 0, 3},
    {u"abcabc"sv, u'c', 2, 5},
    {u"abcabc"sv, u'z', none, none},
    {u"abcabc"sv, 0, 6, 6}, // the terminator
    {u""sv, 0, 0, 0},
    {u""sv, u'a', none, none},
    {u"A"sv, 65601, none, none},  // 65536 + 'A' is not narrowed
    {u"ab"sv, 65536, none, none}, // low 16 bits 0, but not the character 0
    {u"\xFFFF"sv, 4294967295, none, none},
    {u"a\xFFFF\xFFFF"sv, 0xFFFF, 1, 2},
    {u"\x8000x"sv, 0x8000, 0, 0},
    {u"ab\0b"sv, u'b', 1, 1}, // nothing after the terminator is searched
};

TEST(Wcschr, FirstUnitEqualToTheCharacter) {
    for (const auto &c : unit_cases) {
        const std::u16string s(c.s);
        EXPECT_EQ(position(zq_wcschr(s.c_str(), c.c), s), c.first) << "case " << &c - unit_cases;
    }
}

TEST(Wcsrchr, LastUnitEqualToTheCharacter) {
    for (const auto &c : unit_cases) {
        const std::u16string s(c.s);
        EXPECT_EQ(position(zq_wcsrchr(s.c_str(), c.c), s), c.last) << "case " << &c - unit_cases;
    }
}

TEST(Wcsstr, FirstOccurrence) {
    struct {
        std::u16string_view haystack, needle;
        std::ptrdiff_t found;
    } const cases[] = {
        {u"aaab"sv, u"aab"sv, 1},
        {u"abc"sv, u""sv, 0},
        {u""sv, u""sv, 0},
        {u""sv, u"a"sv, none},
        {u"ab"sv, u"abc"sv, none},
        {u"abc"sv, u"abc"sv, 0},
        {u"abc"sv, u"c"sv, 2},
        {u"abcabd"sv, u"abd"sv, 3},
        {u"abab"sv, u"ab"sv, 0},
        {u"aab"sv, u"abb"sv, none},
        {u"xyz"sv, u"a"sv, none},
        {u"a\xFFFF\x0001"sv, u"\xFFFF\x0001"sv, 1},
        {u"\x0001\xFFFF"sv, u"\x0001\x0001"sv, none},
        {u"ab\0cd"sv, u"cd"sv, none},
        {u"aaaaaaaab"sv, u"aaab"sv, 5},
    };
    for (const auto &c : cases) {
        const std::u16string haystack(c.haystack), needle(c.needle);
        EXPECT_EQ(position(zq_wcsstr(haystack.c_str(), needle.c_str()), haystack), c.found)
            << "case " << &c - cases;
    }
}

TEST(Wcsstr, LongNearMisses) {
    // A haystack of one unit repeated and a needle of that unit with a
    // different last unit: found only where the haystack ends that way.
    std::u16string haystack(3000, u'a');
    const std::u16string needle = std::u16string(40, u'a') + u'b';
    EXPECT_EQ(zq_wcsstr(haystack.c_str(), needle.c_str()), nullptr);
    haystack += u'b';
    EXPECT_EQ(position(zq_wcsstr(haystack.c_str(), needle.c_str()), haystack), 3000 - 40);
}

} // namespace
