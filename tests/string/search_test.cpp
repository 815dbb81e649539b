// SPDX-License-Identifier: MIT
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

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

// The first occurrence by trying every position: the reference.
std::ptrdiff_t first_occurrence(const std::u16string &haystack, const std::u16string &needle) {
    for (size_t p = 0; p + needle.size() <= haystack.size(); p++)
        if (haystack.compare(p, needle.size(), needle) == 0) return static_cast<std::ptrdiff_t>(p);
    return none;
}

// Every string of up to `longest` units over `alphabet`.
std::vector<std::u16string> all_strings(std::u16string_view alphabet, size_t longest) {
    std::vector<std::u16string> out{u""};
    for (size_t at = 0; out[at].size() < longest; at++)
        for (char16_t c : alphabet) out.push_back(out[at] + c);
    return out;
}

TEST(Wcsstr, EveryPairOfShortStringsAgreesWithTryingEveryPosition) {
    // Two and three letters give periodic needles, borders and near misses of
    // every shape; 0xFFFF and 0x8000 order above the rest only when unsigned.
    for (std::u16string_view alphabet : {u"ab"sv, u"a\xFFFF\x8000"sv}) {
        const size_t hay_longest = alphabet.size() == 2 ? 11 : 7;
        const auto haystacks = all_strings(alphabet, hay_longest);
        const auto needles = all_strings(alphabet, alphabet.size() == 2 ? 6 : 4);
        // The first 32 windows are tried one by one and the rest by the
        // two-way search: a prefix of windows that fail at their second unit,
        // whatever the needle's first, puts the change before the haystack,
        // within it, or nowhere.
        std::u16string window;
        for (char16_t c : alphabet) window += std::u16string{c, u'c'};
        for (size_t windows : {0u, 31u, 40u}) {
            std::u16string prefix;
            for (size_t i = 0; i < windows; i++) prefix += window;
            for (const auto &text : haystacks) {
                const std::u16string h = prefix + text;
                for (const auto &n : needles)
                    ASSERT_EQ(position(zq_wcsstr(h.c_str(), n.c_str()), h), first_occurrence(h, n))
                        << windows << " " << std::string(text.begin(), text.end()) << " / "
                        << std::string(n.begin(), n.end());
            }
        }
    }
}

TEST(Wcsstr, LongPeriodicNeedles) {
    struct {
        std::u16string haystack, needle;
    } const cases[] = {
        {std::u16string(500, u'a') + u"b" + std::u16string(500, u'a'), std::u16string(300, u'a')},
        {u"abaabaabaabaabab", u"abaabab"},
        {std::u16string(200, u'x') + u"abcabcabcabd", u"abcabcabd"},
        {u"aabaabaabaaab", u"aabaaab"},
        {u"abcabcab" + std::u16string(1000, u'c'), u"cabcab"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(position(zq_wcsstr(c.haystack.c_str(), c.needle.c_str()), c.haystack),
                  first_occurrence(c.haystack, c.needle))
            << "case " << &c - cases;
}

} // namespace
