// Every function reads and writes exactly its stated extent: sources end and
// destinations stop right at an inaccessible page, so one unit too far is a
// fault, not a silent overrun.
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include <libwchar.h>

#include "guarded_area.hpp"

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

} // namespace
