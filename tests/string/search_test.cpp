// SPDX-License-Identifier: MIT
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <libwchar.h>

#include "guarded_area.hpp"
#include "string/search.hpp"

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
        // A prefix of windows that fail at their second unit, whatever the
        // needle's first, uses up the quick stages' work before the haystack
        // or within it, or not at all.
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

// Text of 'a' and 'b' with no run of four 'b': windows of a needle of the two
// letters match a unit or two again and again.
std::u16string two_letters(size_t n, std::uint64_t seed) {
    std::u16string t;
    for (size_t run = 0; t.size() < n;) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        const bool b = run < 3 && (seed >> 33 & 1);
        run = b ? run + 1 : 0;
        t += b ? u'b' : u'a';
    }
    return t;
}

const std::u16string two_letter_needle = u"abbabaabbbbab";

// Where the last-unit stage hands the search on, as an offset; none if it
// finished.
std::ptrdiff_t last_unit_hands_on(const std::u16string &h, const std::u16string &n) {
    const zq::search_state s =
        zq::last_unit_search(h.c_str(), h.c_str() + n.size() - 1, n.c_str(), n.size());
    return s.done ? none : s.resume - h.c_str();
}

TEST(WcsstrStages, LastUnitSearchHandsOnWhereWindowsAreFrequent) {
    const std::u16string h = two_letters(400, 1), &n = two_letter_needle;
    const zq::search_state s =
        zq::last_unit_search(h.c_str(), h.c_str() + n.size() - 1, n.c_str(), n.size());
    ASSERT_FALSE(s.done);
    // Early, with every window before it tried and the units it vouches for
    // really there.
    const std::ptrdiff_t at = s.resume - h.c_str();
    EXPECT_GT(at, 0);
    EXPECT_LT(at, 100);
    EXPECT_LE(static_cast<size_t>(at) + s.known, h.size());
    // Where the needle's last unit is rare, it finishes, found or not.
    const std::u16string rare = std::u16string(400, u'a') + u"aab";
    const zq::search_state found = zq::last_unit_search(rare.c_str(), rare.c_str() + 2, u"aab", 3);
    ASSERT_TRUE(found.done);
    EXPECT_EQ(position(found.found, rare), first_occurrence(rare, u"aab"));
    EXPECT_EQ(last_unit_hands_on(std::u16string(400, u'a'), u"aab"), none);
}

TEST(WcsstrStages, FirstUnitSearchTakesOverWhereTheLastUnitIsFrequent) {
    // Words whose last unit, e, is everywhere and whose first, p, is rare.
    std::u16string h;
    for (int i = 0; i < 60; i++) h += u"the one there ";
    h += u"people";
    const std::u16string n = u"people";
    const zq::search_state last =
        zq::last_unit_search(h.c_str(), h.c_str() + n.size() - 1, n.c_str(), n.size());
    ASSERT_FALSE(last.done);
    const zq::search_state first =
        zq::first_unit_search(h.c_str(), last.resume, n.c_str(), n.size());
    ASSERT_TRUE(first.done);
    EXPECT_EQ(position(first.found, h), first_occurrence(h, n));
    // Where the first unit is frequent too, it hands on.
    const std::u16string b = two_letters(400, 3);
    EXPECT_FALSE(zq::first_unit_search(b.c_str(), b.c_str(), two_letter_needle.c_str(), 13).done);
}

TEST(WcsstrStages, EachHandsOnVouchingOnlyForUnitsThatAreThere) {
    // Cut the haystack at the end of the units a stage vouches for, and one
    // before: where it hands on the same way, they must all be there.
    using stage = zq::search_state (*)(const std::u16string &);
    const stage stages[] = {
        [](const std::u16string &h) {
            return zq::last_unit_search(h.c_str(), h.c_str() + 12, two_letter_needle.c_str(), 13);
        },
        [](const std::u16string &h) {
            return zq::first_unit_search(h.c_str(), h.c_str(), two_letter_needle.c_str(), 13);
        },
        [](const std::u16string &h) {
            // Mostly a, which is 0xA1 in its low six bits: candidates that fail.
            return zq::bit_parallel_search(h.c_str(), 0, u"\u00A1\u00A1\u00A1\u00A1", 4);
        },
    };
    for (size_t i = 0; i < std::size(stages); i++) {
        for (std::uint64_t seed = 1; seed <= 20; seed++) {
            std::u16string h = two_letters(300, seed);
            if (i == 2)
                for (size_t j = 0; j < h.size(); j++) h[j] = j % 5 ? u'a' : h[j];
            const zq::search_state s = stages[i](h);
            ASSERT_FALSE(s.done) << i << " " << seed;
            const size_t end = static_cast<size_t>(s.resume - h.c_str()) + s.known;
            ASSERT_LE(end, h.size());
            for (size_t cut : {end - 1, end}) {
                const std::u16string t = h.substr(0, cut);
                const zq::search_state c = stages[i](t);
                if (!c.done) {
                    EXPECT_LE(static_cast<size_t>(c.resume - t.c_str()) + c.known, cut)
                        << i << " " << seed;
                }
            }
        }
    }
}

TEST(WcsstrStages, WindowByWindowAgrees) {
    // Also with the haystack ending at a page edge: a block of windows read
    // past the terminator would run into the next page.
    zq::test::guarded_area area{1};
    ASSERT_TRUE(area.ok());
    for (size_t n = 0; n <= 40; n++) {
        const std::u16string h = two_letters(n, n);
        const zq_wchar *edge = area.place_last(h.c_str(), n + 1);
        for (size_t m = 2; m <= 9; m++) {
            std::u16string x = two_letters(m, n + m);
            if (n >= m && n % 2) x = h.substr(n / 3 < n - m ? n / 3 : n - m, m);
            const std::ptrdiff_t expected = first_occurrence(h, x);
            EXPECT_EQ(position(zq::window_by_window(h.c_str(), n, x.c_str(), m), h), expected)
                << n << " " << m;
            const zq_wchar *found = zq::window_by_window(edge, n, x.c_str(), m);
            EXPECT_EQ(found ? found - edge : none, expected) << n << " " << m << " at the edge";
        }
    }
}

TEST(WcsstrStages, BitParallelSearchAgreesAndHandsOnWhereCandidatesFail) {
    // Text of two letters: every window is one of the stage's candidates or
    // none, so it finds what trying every position finds.
    // Needles with 32-bit masks (up to 25 units) and with 64-bit ones.
    for (size_t m : {size_t{13}, size_t{25}, size_t{26}, zq::bit_parallel_longest}) {
        const std::u16string x = m == 13 ? two_letter_needle : two_letters(m - 4, m) + u"bbbb";
        for (size_t n : {0u, 5u, 12u, 13u, 255u, 256u, 257u, 300u, 1000u, 5000u}) {
            std::u16string h = two_letters(n, n);
            for (size_t at : {n / 3, n > x.size() ? n - x.size() : 0}) {
                std::u16string t = h;
                if (at + x.size() <= n) t.replace(at, x.size(), x);
                const zq::search_state s =
                    zq::bit_parallel_search(t.c_str(), 0, x.c_str(), x.size());
                ASSERT_TRUE(s.done) << n << " " << at;
                EXPECT_EQ(position(s.found, t), first_occurrence(t, x)) << n << " " << at;
            }
        }
    }
    // Units equal to the needle's in their low six bits (0xA1 and 0x61, a)
    // make every window a candidate that fails.
    const std::u16string h = std::u16string(600, u'\u00A1') + u"aaaa";
    const zq::search_state s = zq::bit_parallel_search(h.c_str(), 0, u"aaaa", 4);
    ASSERT_FALSE(s.done);
    EXPECT_GT(s.resume, h.c_str());
    EXPECT_EQ(position(zq::two_way_search(s.resume, u"aaaa"), h), 600);
    EXPECT_EQ(position(zq_wcsstr(h.c_str(), u"aaaa"), h), 600);
    // An occurrence where the two-way search takes over, or near it.
    const size_t resume = static_cast<size_t>(s.resume - h.c_str());
    for (size_t at = resume - 6; at <= resume + 6; at++) {
        std::u16string t = h;
        t.replace(at, 4, u"aaaa");
        const zq::search_state r = zq::bit_parallel_search(t.c_str(), 0, u"aaaa", 4);
        const zq_wchar *found = r.done ? r.found : zq::two_way_search(r.resume, u"aaaa");
        EXPECT_EQ(position(found, t), first_occurrence(t, u"aaaa")) << at;
    }
}

TEST(WcsstrStages, AnOccurrenceAroundEachHandOverIsFoundFirst) {
    const std::u16string &n = two_letter_needle;
    const std::u16string base = two_letters(600, 7);
    const std::ptrdiff_t handed = last_unit_hands_on(base, n);
    ASSERT_NE(handed, none);
    const zq::search_state first =
        zq::first_unit_search(base.c_str(), base.c_str() + handed, n.c_str(), n.size());
    ASSERT_FALSE(first.done);
    const std::ptrdiff_t then = first.resume - base.c_str();
    // Each occurrence, alone or after a later one, where a stage stops,
    // where the next begins and where the measured part of the haystack
    // grows (256 units past the hand-over).
    for (std::ptrdiff_t centre : {handed, then, then + 256, then + 768}) {
        for (std::ptrdiff_t d = -14; d <= 14; d++) {
            if (centre + d < 0) continue;
            const size_t at = static_cast<size_t>(centre + d);
            if (at + n.size() > base.size()) continue;
            std::u16string h = base;
            h.replace(at, n.size(), n);
            ASSERT_EQ(position(zq_wcsstr(h.c_str(), n.c_str()), h), first_occurrence(h, n)) << at;
            if (at + 40 + n.size() <= h.size()) h.replace(at + 40, n.size(), n);
            ASSERT_EQ(position(zq_wcsstr(h.c_str(), n.c_str()), h), first_occurrence(h, n)) << at;
        }
    }
}

TEST(Wcsstr, RandomTextOfFewUnitsAgreesWithTryingEveryPosition) {
    // Short alphabets, some with units equal in their low six bits, and
    // needles taken from the text, so that every stage finds and misses.
    const std::u16string_view alphabets[] = {u"ab"sv, u"abc"sv, u"a!\u00A1\u00E1"sv,
                                             u"ab\u00A1\u00E2"sv, u"abcdefgh"sv};
    std::uint64_t seed = 12345;
    const auto next = [&](size_t below) {
        seed = seed * 6364136223846793005u + 1442695040888963407u;
        return static_cast<size_t>(seed >> 33) % below;
    };
    for (std::u16string_view alphabet : alphabets) {
        for (int round = 0; round < 300; round++) {
            std::u16string h(next(700), u'a');
            for (char16_t &u : h) u = alphabet[next(alphabet.size())];
            const size_t m = 2 + next(next(4) ? 12 : 70);
            std::u16string n;
            if (h.size() >= m && next(2)) {
                n = h.substr(next(h.size() - m + 1), m);
                if (next(2)) n.back() = alphabet[next(alphabet.size())];
            } else {
                for (size_t i = 0; i < m; i++) n += alphabet[next(alphabet.size())];
            }
            ASSERT_EQ(position(zq_wcsstr(h.c_str(), n.c_str()), h), first_occurrence(h, n))
                << std::string(h.begin(), h.end()) << " / " << std::string(n.begin(), n.end());
        }
    }
}

TEST(Wcsstr, ReadsNoFurtherThanTheTerminator) {
    // Text of two letters up to a page edge: the later stages measure it
    // ahead in chunks, the needle found at its very end or not at all.
    zq::test::guarded_area area{4};
    ASSERT_TRUE(area.ok());
    const std::u16string &n = two_letter_needle;
    // Every length up to 40, and around the rest where the window-by-window
    // search gives way to the bit-parallel one.
    for (size_t len = 0; len < 600; len += len < 40 || (len >= 130 && len < 200) ? 1 : 37) {
        std::u16string t = two_letters(len, len);
        const zq_wchar *p = area.place_last(t.c_str(), t.size() + 1);
        EXPECT_EQ(zq_wcsstr(p, n.c_str()), nullptr) << len;
        if (len >= n.size()) {
            t.replace(len - n.size(), n.size(), n);
            p = area.place_last(t.c_str(), t.size() + 1);
            const zq_wchar *found = zq_wcsstr(p, n.c_str());
            EXPECT_EQ(found ? found - p : none, first_occurrence(t, n)) << len;
        }
    }
}

TEST(Wcsstr, ReadsNoFurtherThanEitherTerminatorAtAPageEdge) {
    // The needle and the haystack each end at a page edge, or the needle
    // ends just before one: the first window is compared in blocks where
    // they lie in the page, unit by unit where one would not. Each window
    // parts where the needle ends, at a unit of its own, or where the
    // haystack ends.
    zq::test::guarded_area needles{1}, haystacks{1};
    ASSERT_TRUE(needles.ok() && haystacks.ok());
    for (size_t m = 2; m <= 20; m++) {
        const std::u16string x = two_letters(m, m);
        for (size_t at : {size_t{0}, size_t{1}, size_t{5}, size_t{9}}) {
            for (size_t tail : {size_t{0}, m / 2, m, m + 3, size_t{30}}) {
                std::u16string h = two_letters(at + m + tail, at + tail);
                h.replace(at, m, x);
                if (tail >= m) h[at + m / 2] ^= 3; // a near miss before the end
                const std::ptrdiff_t expected = first_occurrence(h, x);
                for (size_t gap : {size_t{0}, size_t{1}, size_t{3}}) {
                    std::u16string n = x + std::u16string(gap + 1, u'\0');
                    const zq_wchar *xp = needles.place_last(n.c_str(), n.size());
                    const zq_wchar *yp = haystacks.place_last(h.c_str(), h.size() + 1);
                    const zq_wchar *found = zq_wcsstr(yp, xp);
                    EXPECT_EQ(found ? found - yp : none, expected)
                        << m << " " << at << " " << tail << " " << gap;
                }
            }
        }
    }
}

TEST(Wcsstr, FirstWindowAtTheNeedlesOffsetInItsBlock) {
    // The first window and the needle start at the same offset in their
    // 16-byte blocks, at each offset: the window is found, parts from the
    // needle inside the first block or after it (and is found later or not),
    // or is cut short by the haystack's end, with the needle ending inside
    // that block or after it.
    // Both strings end at a page edge, or the haystack is followed by the
    // needle, which a search that reads on past its terminator would find.
    zq::test::guarded_area needles{1}, haystacks{1};
    ASSERT_TRUE(needles.ok() && haystacks.ok());
    const auto address = [](const zq_wchar *p) { return reinterpret_cast<std::uintptr_t>(p); };
    for (size_t m = 2; m <= 20; m++) {
        const std::u16string x = two_letters(m, m);
        for (size_t gap = 0; gap < 8; gap++) {
            const std::u16string n = x + std::u16string(gap + 1, u'\0');
            const zq_wchar *xp = needles.place_last(n.c_str(), n.size());
            std::vector<std::u16string> windows{x, x + u"ab"};
            for (size_t d = 1; d < m; d++) {
                windows.push_back(x.substr(0, d)); // the haystack ends
                std::u16string w = x;
                w[d] = u'c';
                windows.push_back(w);
                windows.push_back(w + x); // found after the first window
            }
            for (const auto &w : windows) {
                for (const std::u16string &after : {u""s, u"\0"s + x}) {
                    // A prefix without the needle's first unit puts the window
                    // at the needle's offset.
                    for (size_t at = 8; at < 16; at++) {
                        const std::u16string h = std::u16string(at, u'c') + w;
                        const std::u16string placed = h + after;
                        const zq_wchar *yp =
                            haystacks.place_last(placed.c_str(), placed.size() + 1);
                        if ((address(yp + at) - address(xp)) % 16) continue;
                        const zq_wchar *found = zq_wcsstr(yp, xp);
                        ASSERT_EQ(found ? found - yp : none, first_occurrence(h, x))
                            << m << " " << gap << " " << std::string(w.begin(), w.end()) << " "
                            << after.size();
                    }
                }
            }
        }
    }
}

} // namespace
