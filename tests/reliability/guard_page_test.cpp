// SPDX-License-Identifier: MIT
// Every function reads and writes exactly its stated extent: sources end and
// destinations stop right at an inaccessible page, so one unit too far is a
// fault, not a silent overrun.
#include <algorithm>
#include <climits>
#include <cstdint>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <libwchar.h>

#include "guarded_area.hpp"

using zq::test::guarded_area;

namespace {

using units = std::u16string;

constexpr size_t most = 300;

// A text of n units that are never 0, with a few distinct values.
units text(size_t n, zq_wchar salt = 0) {
    units t(n, u'a');
    for (size_t i = 0; i < n; i++) t[i] = static_cast<zq_wchar>(u'a' + (i * 7 + salt) % 26);
    return t;
}

class GuardPage : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_TRUE(area.ok()); }
    // s and its terminator, the terminator being the last unit before the guard.
    zq_wchar *string_at_edge(const units &s) { return area.place_last(s.c_str(), s.size() + 1); }
    // n units with no terminator, the last one right before the guard.
    zq_wchar *array_at_edge(const units &s) { return area.place_last(s.data(), s.size()); }

    guarded_area area{4};
    guarded_area other{4};
};

TEST_F(GuardPage, StringReadsStopAtTheTerminator) {
    for (size_t n = 0; n <= most; n++) {
        units s = text(n);
        zq_wchar *p = string_at_edge(s);
        EXPECT_EQ(zq_wcslen(p), n);
        // Characters that do not occur make both searches read every unit.
        EXPECT_EQ(zq_wcschr(p, u'#'), nullptr);
        EXPECT_EQ(zq_wcsrchr(p, u'#'), nullptr);
        EXPECT_EQ(zq_wcschr(p, 0), p + n);
        EXPECT_EQ(zq_wcsrchr(p, 0), p + n);
        EXPECT_EQ(zq_wcschr(p, 0x10000u + u'a'), nullptr);

        // Equal strings are compared up to both terminators.
        zq_wchar *q = other.place_last(s.c_str(), n + 1);
        EXPECT_EQ(zq_wcscmp(p, q), 0);
        EXPECT_EQ(zq_wcsicmp(p, q), 0);
        EXPECT_EQ(zq_wcsncmp(p, q, SIZE_MAX), 0);
        EXPECT_EQ(zq_wcsnicmp(p, q, SIZE_MAX), 0);

        // A near miss at the very end, and a needle one unit longer than the
        // haystack's tail.
        units needle = s.substr(n > 4 ? n - 4 : 0);
        zq_wchar *nd = other.place_last(needle.c_str(), needle.size() + 1);
        EXPECT_EQ(zq_wcsstr(p, nd), p + s.find(needle));
        units longer = needle + u'#';
        nd = other.place_last(longer.c_str(), longer.size() + 1);
        EXPECT_EQ(zq_wcsstr(p, nd), nullptr);
    }
}

TEST_F(GuardPage, CountedReadsStopAtTheCount) {
    for (size_t n = 0; n <= most; n++) {
        units s = text(n);
        zq_wchar *p = array_at_edge(s), *q = other.place_last(s.data(), n);
        EXPECT_EQ(zq_wcsncmp(p, q, n), 0);
        EXPECT_EQ(zq_wcsnicmp(p, q, n), 0);
        EXPECT_EQ(zq_wmemcmp(p, q, n), 0);
        EXPECT_EQ(zq_wmemchr(p, u'#', n), nullptr);
        EXPECT_EQ(zq_wmemchr(p, 0, n), nullptr);
    }
}

TEST_F(GuardPage, NarrowReadsStopAtTheTerminator) {
    for (size_t n = 0; n <= most; n++) {
        std::string s(n, 'x');
        for (size_t i = 0; i < n; i++) s[i] = static_cast<char>(0x80 + i % 0x80);
        const char *p = area.place_last(s.c_str(), n + 1);
        EXPECT_EQ(zq_mbstowcs(nullptr, p, 0), n);
        std::vector<zq_wchar> d(n + 1);
        EXPECT_EQ(zq_mbstowcs(d.data(), p, n + 1), n);
    }
    const char *one = area.place_last("\xE9", 1);
    zq_wchar u = 0;
    EXPECT_EQ(zq_mbtowc(&u, one, 1), 1);
    EXPECT_EQ(u, 0xE9);
}

TEST_F(GuardPage, WcsncpyWritesExactlyCountUnits) {
    for (size_t n = 0; n <= most; n++) {
        // Sources shorter than, as long as, and longer than the count; the
        // longer ones have no terminator within reach.
        for (size_t len : {n / 2, n, n + 3}) {
            units s = text(len, 3);
            const zq_wchar *src =
                len >= n ? other.place_last(s.data(), n) : other.place_last(s.c_str(), len + 1);
            zq_wchar *dst = area.last(n);
            ASSERT_EQ(zq_wcsncpy(dst, src, n), dst);
            for (size_t i = 0; i < n; i++) ASSERT_EQ(dst[i], i < len ? s[i] : 0) << n << " " << i;
        }
    }
}

TEST_F(GuardPage, WcscpyAndWcscatWriteTheSourceAndOneTerminator) {
    for (size_t n = 0; n <= most; n++) {
        units s = text(n, 5), head = text(n % 7, 9);
        const zq_wchar *src = other.place_last(s.c_str(), n + 1);
        zq_wchar *dst = area.last(n + 1);
        ASSERT_EQ(zq_wcscpy(dst, src), dst);
        EXPECT_EQ(units(dst, n + 1), s + u'\0');

        dst = area.last(head.size() + n + 1);
        std::copy(head.c_str(), head.c_str() + head.size() + 1, dst);
        ASSERT_EQ(zq_wcscat(dst, src), dst);
        EXPECT_EQ(units(dst, head.size() + n + 1), head + s + u'\0');
    }
}

TEST_F(GuardPage, WcsncatWritesTheShorterAndOneTerminator) {
    const units head = u"xy";
    for (size_t n = 0; n <= most; n++) {
        for (size_t len : {n / 2, n, n + 3}) {
            units s = text(len, 1);
            size_t m = std::min(n, len);
            // A source as long as the count needs no terminator.
            const zq_wchar *src =
                len >= n ? other.place_last(s.data(), n) : other.place_last(s.c_str(), len + 1);
            zq_wchar *dst = area.last(head.size() + m + 1);
            std::copy(head.c_str(), head.c_str() + head.size() + 1, dst);
            ASSERT_EQ(zq_wcsncat(dst, src, n), dst);
            ASSERT_EQ(units(dst, head.size() + m + 1), head + s.substr(0, m) + u'\0');
        }
    }
}

TEST_F(GuardPage, BlockFunctionsWriteExactlyCountUnits) {
    for (size_t n = 0; n <= most; n++) {
        zq_wchar *dst = area.last(n);
        ASSERT_EQ(zq_wmemset(dst, 0x10000u + u'q', n), dst);
        EXPECT_EQ(units(dst, n), units(n, u'q'));

        units s = text(n, 2);
        if (n) s[n / 2] = 0; // a unit 0 inside a block is ordinary
        const zq_wchar *src = other.place_last(s.data(), n);
        ASSERT_EQ(zq_wmemcpy(dst, src, n), dst);
        EXPECT_EQ(units(dst, n), s);

        // Moves within one block, towards either guard.
        if (n == 0) continue;
        zq_wchar *tail = area.last(n);
        std::copy(s.begin(), s.end(), tail);
        ASSERT_EQ(zq_wmemmove(tail, tail + 1, n - 1), tail);
        EXPECT_EQ(units(tail, n - 1), s.substr(1));
        std::copy(s.begin(), s.end(), tail);
        ASSERT_EQ(zq_wmemmove(tail + 1, tail, n - 1), tail + 1);
        EXPECT_EQ(units(tail + 1, n - 1), s.substr(0, n - 1));
        zq_wchar *head = area.first();
        std::copy(s.begin(), s.end(), head);
        ASSERT_EQ(zq_wmemmove(head, head + 1, n - 1), head);
        EXPECT_EQ(units(head, n - 1), s.substr(1));
    }
}

TEST_F(GuardPage, NumbersAndTokensStopAtTheTerminator) {
    // Texts whose scan ends at the terminator in every way: in digits, after
    // a prefix, a sign or white space, and with nothing at all.
    const units numbers[] = {u"12345", u"-2147483649", u"0x", u"0x7fffFFFF",          u"  ", u"+",
                             u"",      u"0",           u"zz", u"99999999999999999999"};
    // Each gives at the edge what it gives in ordinary memory.
    for (const units &text : numbers) {
        const zq_wchar *p = string_at_edge(text);
        for (int base : {0, 2, 10, 16, 36}) {
            zq_wchar *end = nullptr, *plain_end = nullptr;
            const int32_t v = zq_wcstol(p, &end, base);
            EXPECT_EQ(v, zq_wcstol(text.c_str(), &plain_end, base));
            EXPECT_EQ(end - p, plain_end - text.c_str());
        }
        EXPECT_EQ(zq_wtoi(p), zq_wtoi(text.c_str()));
    }
    // Splitting a string that ends at the guard, with delimiters that do too;
    // the last token runs to the terminator.
    const units line = u",,alpha,beta,,gamma";
    for (const units &delimiters : {units(u","), units(u",a"), units(u"")}) {
        zq_wchar *s = string_at_edge(line);
        const zq_wchar *d = other.place_last(delimiters.c_str(), delimiters.size() + 1);
        units joined;
        zq_wchar *save = nullptr;
        for (zq_wchar *t = zq_wcstok(s, d, &save); t; t = zq_wcstok(nullptr, d, &save))
            joined += units(t) + u'|';
        EXPECT_EQ(zq_wcstok(nullptr, d, &save), nullptr);
        const units expected = delimiters == u","    ? u"alpha|beta|gamma|"
                               : delimiters == u",a" ? u"lph|bet|g|mm|"
                                                     : line + u'|';
        EXPECT_EQ(joined, expected);
    }
}

TEST_F(GuardPage, MbstowcsStoresTheTerminatorOnlyWhenItFits) {
    for (size_t len = 0; len <= 40; len++) {
        std::string s(len, 'm');
        for (size_t i = 0; i < len; i++) s[i] = static_cast<char>(0xC0 + i);
        const char *src = other.place_last(s.c_str(), len + 1);
        for (size_t n = 0; n <= len + 3; n++) {
            size_t stored = n > len ? len + 1 : n;
            zq_wchar *dst = area.last(stored);
            ASSERT_EQ(zq_mbstowcs(dst, src, n), n > len ? len : n);
            for (size_t i = 0; i < stored; i++)
                ASSERT_EQ(dst[i], i < len ? static_cast<unsigned char>(s[i]) : 0);
        }
    }
}

// String arguments whose last unit or byte (the terminator, or the last of
// a length prefix's text) is the last before the guard: a precision larger
// than the string must not make the length scan read on into the guard.
TEST_F(GuardPage, StringArgumentsEndingAtTheGuardAtEveryPrecision) {
    std::vector<int> precisions(101);
    for (int p = 0; p <= 100; p++) precisions[static_cast<size_t>(p)] = p;
    precisions.push_back(INT_MAX);
    guarded_area third{1}, fourth{1};
    ASSERT_TRUE(third.ok() && fourth.ok());
    for (size_t n : {0u, 1u, 3u, 7u, 8u, 15u, 16u, 17u, 31u, 32u, 33u, 63u, 64u, 65u, 100u}) {
        const units s = text(n);
        const std::string narrow(s.begin(), s.end());
        const zq_wchar *wide = string_at_edge(s);
        const char *bytes = other.place_last(narrow.c_str(), n + 1);
        const units counted = units(1, static_cast<zq_wchar>(n)) + s;
        const zq_wchar *wide_counted = third.place_last(counted.data(), n + 1);
        const std::string narrow_counted = static_cast<char>(n) + narrow;
        const char *bytes_counted = fourth.place_last(narrow_counted.data(), n + 1);
        zq_wchar out[300];
        const auto expect = [&](int r, size_t length, const char *what, int p) {
            ASSERT_EQ(r, static_cast<int>(length) + 2) << what << " n " << n << " precision " << p;
            ASSERT_EQ(units(out, length + 2), u'[' + s.substr(0, length) + u']') << what;
        };
        expect(zq_swprintf(out, 300, u"[%ls]", wide), n, "%ls", -1);
        expect(zq_swprintf(out, 300, u"[%s]", bytes), n, "%s", -1);
        for (int p : precisions) {
            const size_t cut = std::min(n, static_cast<size_t>(p));
            expect(zq_swprintf(out, 300, u"[%.*ls]", p, wide), cut, "%.*ls", p);
            expect(zq_swprintf(out, 300, u"[%.*s]", p, bytes), cut, "%.*s", p);
            expect(zq_swprintf(out, 300, u"[%#.*ls]", p, wide_counted), cut, "%#.*ls", p);
            expect(zq_swprintf(out, 300, u"[%#.*s]", p, bytes_counted), cut, "%#.*s", p);
        }
        expect(zq_swprintf(out, 300, u"[%#ls]", wide_counted), n, "%#ls", -1);
    }
}

// zq_swprintf into a destination that ends at the guard, at every capacity,
// with the format and the string arguments also ending at guards.  Each
// result must be the count or -1 as the capacity decides, with the output's
// first units and a terminator where the rules put it, and nothing stored
// before the destination.
class GuardPageFormat : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_TRUE(destination.ok() && format.ok());
        for (auto &a : arguments) ASSERT_TRUE(a.ok());
    }
    template <class T>
    const T *argument(size_t i, const T *text, size_t n) {
        return arguments[i].place_last(text, n);
    }

    guarded_area destination{2}, format{1};
    guarded_area arguments[6] = {guarded_area{1}, guarded_area{1}, guarded_area{1},
                                 guarded_area{1}, guarded_area{1}, guarded_area{1}};
    int count = 0;
    long long count64 = 0;
};

TEST_F(GuardPageFormat, EveryCapacityStaysInsideTheBuffer) {
    // Strings whose last unit (a terminator, or the last unit a precision or
    // a length prefix allows) lies right before a guard.
    const char *narrow = argument(0, "narrow", 7);
    const char *abc = argument(1, "abc", 3);           // no terminator: "%.3s"
    const char *counted = argument(2, "\x05hello", 6); // no terminator: "%#s"
    const zq_wchar *wide = argument(3, u"wide text", 10);
    const zq_wchar *wxyz = argument(4, u"wxyz", 4); // no terminator: "%.4ls"
    const zq_wchar *wcounted = argument(5, u"\u0003abc", 4);

    using call = std::function<int(zq_wchar *, size_t, const zq_wchar *)>;
    struct format_case {
        units text;
        call run;
    };
    const format_case cases[] = {
        {u"", [](zq_wchar *d, size_t c, const zq_wchar *f) { return zq_swprintf(d, c, f); }},
        {u"literal text only, long enough to be cut at many places",
         [](zq_wchar *d, size_t c, const zq_wchar *f) { return zq_swprintf(d, c, f); }},
        {u"%d|%5i|%-6u|%x|%#X|%#o|%+d|% d|%.0d|",
         [](zq_wchar *d, size_t c, const zq_wchar *f) {
             return zq_swprintf(d, c, f, 42, -7, 3000000000u, 0xbeef, 255, 8, 5, 6, 0);
         }},
        {u"%lld %llx %p %hd %hhu %-20ld|",
         [](zq_wchar *d, size_t c, const zq_wchar *f) {
             return zq_swprintf(d, c, f, -(1LL << 62), ~0ULL, static_cast<void *>(nullptr), 65537,
                                300, 123456789L);
         }},
        {u"%s|%-12s|%.3s|%#s|%5.2s",
         [&](zq_wchar *d, size_t c, const zq_wchar *f) {
             return zq_swprintf(d, c, f, narrow, narrow, abc, counted, abc);
         }},
        {u"%ls|%12ls|%.4ls|%#ls|%-6.2ls|",
         [&](zq_wchar *d, size_t c, const zq_wchar *f) {
             return zq_swprintf(d, c, f, wide, wide, wxyz, wcounted, wxyz);
         }},
        {u"%c%lc%5c%-3lc|%%|%03c",
         [](zq_wchar *d, size_t c, const zq_wchar *f) {
             return zq_swprintf(d, c, f, 'A', 0x263A, 'b', u'z', '-');
         }},
        {u"%e|%f|%g|%.10E|%#.0f|%G|%+.3e|%010.2f",
         [](zq_wchar *d, size_t c, const zq_wchar *f) {
             return zq_swprintf(d, c, f, 1.0, -0.1, 1e-5, 123456.789, 2.5, 1e300, -0.0, -1.5);
         }},
        {u"%.300f|%.3g", [](zq_wchar *d, size_t c,
                            const zq_wchar *f) { return zq_swprintf(d, c, f, 1.0 / 3, 1e-300); }},
        {u"%509d|%-509s|",
         [](zq_wchar *d, size_t c, const zq_wchar *f) { return zq_swprintf(d, c, f, 1, "x"); }},
        {u"%d%n|%s%lln|",
         [this](zq_wchar *d, size_t c, const zq_wchar *f) {
             return zq_swprintf(d, c, f, 12345, &count, "tail", &count64);
         }},
        {u"ab%d then %q and %d more",
         [](zq_wchar *d, size_t c, const zq_wchar *f) { return zq_swprintf(d, c, f, 7, 8); }},
    };

    constexpr size_t room = 1200;
    for (const auto &test : cases) {
        const zq_wchar *f = format.place_last(test.text.c_str(), test.text.size() + 1);
        zq_wchar whole[room];
        count = -1, count64 = -1;
        const int total = test.run(whole, room, f);
        ASSERT_GE(total, 0) << "whole output of " << testing::PrintToString(test.text);
        const int whole_count = count;
        const long long whole_count64 = count64;

        const size_t top = static_cast<size_t>(total) + 2;
        for (size_t c = 0; c <= top; c++) {
            SCOPED_TRACE(testing::Message()
                         << testing::PrintToString(test.text) << " capacity " << c);
            zq_wchar *d = destination.last(c);
            std::fill(d - 8, d + c, zq_wchar{0xBEEF});
            count = -1, count64 = -1;
            const int r = test.run(d, c, f);
            const bool fits = static_cast<size_t>(total) < c;
            ASSERT_EQ(r, fits ? total : -1);
            if (c > 0) {
                const size_t kept = fits ? static_cast<size_t>(total) : c - 1;
                ASSERT_EQ(units(d, kept), units(whole, kept));
                ASSERT_EQ(d[kept], 0);
                for (size_t i = kept + 1; i < c; i++) ASSERT_EQ(d[i], 0xBEEF) << i;
            }
            for (int i = 1; i <= 8; i++) ASSERT_EQ(d[-i], 0xBEEF);
            ASSERT_EQ(count, whole_count);
            ASSERT_EQ(count64, whole_count64);
        }
    }
    // A null buffer of capacity 0 stores nothing and still counts.
    count = -1;
    EXPECT_EQ(zq_swprintf(nullptr, 0, u"abc%n", &count), -1);
    EXPECT_EQ(count, 3);
}

} // namespace
