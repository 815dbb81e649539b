// SPDX-License-Identifier: MIT
// Every version of the scans (the exported names and every version of the
// list, skipped where this CPU does not run it) over every length up to
// a little past two lines, every start within a 64-byte line, a hit at every
// position, and strings that end at a page edge with nothing readable after.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <libwchar.h>

#include "guarded_area.hpp"
#include "string/versions.hpp"

using zq::test::guarded_area;

namespace {

// The exported names, then every version of the list, each a parameter of
// the tests below; a version this CPU or system does not run is skipped.
#define ZQ_EXPORTED(ns, fn) zq_##fn,
const zq::version exported = {"exported", zq::feature::none, ZQ_VERSIONED(ZQ_EXPORTED, )};
#undef ZQ_EXPORTED

std::vector<zq::version> versions() {
    std::vector<zq::version> v = {exported};
    v.insert(v.end(), std::begin(zq::versions), std::end(zq::versions));
    return v;
}

} // namespace

namespace zq {
// A version is shown by its name in the tests' messages.
void PrintTo(const version &v, std::ostream *out) {
    *out << v.name;
}
} // namespace zq

namespace {

class Scans : public testing::TestWithParam<zq::version> {
  protected:
    void SetUp() override {
        if (!zq::runs(GetParam().needs))
            GTEST_SKIP() << GetParam().name << ": this CPU or system does not run it";
    }
};

constexpr size_t longest = 70, line_units = 32;

// A 64-byte aligned area with `poison` units around the strings, so a
// version that looks before the start or past the end sees hits there.
struct area {
    alignas(64) zq_wchar u[4 * line_units + 2 * longest];
    zq_wchar *at(size_t start, size_t n, zq_wchar fill, zq_wchar poison) {
        for (auto &x : u) x = poison;
        zq_wchar *s = u + line_units + start;
        for (size_t i = 0; i < n; i++) s[i] = fill;
        return s;
    }
};

// Filler units that put the sought value's bytes, or two 0 bytes, across
// two units: a version that compared at odd byte offsets would hit there.
constexpr zq_wchar split[] = {0x4100, 0x7742, 0x0100, 0x0001};
constexpr zq_wchar sought = 0x4241;

zq_wchar filler(size_t i) {
    return split[i % 4];
}

TEST_P(Scans, LengthAndUnitSearchAtEveryLengthAndStart) {
    area mem;
    const zq::version &v = GetParam();
    {
        for (size_t n = 0; n <= longest; n++) {
            for (size_t start = 0; start < line_units; start++) {
                // Before the string: 0 and the sought unit; after it: the sought unit.
                zq_wchar *s = mem.at(start, n, 0, sought);
                if (start) s[-1] = 0;
                for (size_t i = 0; i < n; i++) s[i] = filler(i);
                s[n] = 0;
                SCOPED_TRACE("n " + std::to_string(n) + " start " + std::to_string(start));
                ASSERT_EQ(v.wcslen(s), n);
                ASSERT_EQ(v.wcschr(s, sought), nullptr);
                ASSERT_EQ(v.wcsrchr(s, sought), nullptr);
                ASSERT_EQ(v.wcschr(s, 0), s + n);
                ASSERT_EQ(v.wcsrchr(s, 0), s + n);
                ASSERT_EQ(v.wcschr(s, 0x10000u), nullptr) << "low 16 bits those of the 0";
                ASSERT_EQ(v.wmemchr(s, sought, n), nullptr);
                ASSERT_EQ(v.wmemchr(s, sought, n + 1), nullptr) << "the 0 is no match";
                ASSERT_EQ(v.wmemchr(s, 0, n + 1), s + n);
                for (size_t k = 0; k < n; k++) {
                    const zq_wchar kept = s[k];
                    s[k] = sought;
                    ASSERT_EQ(v.wcschr(s, sought), s + k) << "at " << k;
                    ASSERT_EQ(v.wcsrchr(s, sought), s + k) << "at " << k;
                    ASSERT_EQ(v.wmemchr(s, sought, n), s + k) << "at " << k;
                    ASSERT_EQ(v.wmemchr(s, sought + 0x10000u, n), nullptr);
                    ASSERT_EQ(v.wcschr(s, sought + 0x10000u), nullptr);
                    ASSERT_EQ(v.wcsrchr(s, sought + 0x10000u), nullptr);
                    if (k > 0) {
                        s[0] = sought;
                        ASSERT_EQ(v.wcschr(s, sought), s) << "at " << k;
                        ASSERT_EQ(v.wcsrchr(s, sought), s + k) << "at " << k;
                        s[0] = filler(0);
                    }
                    s[k] = kept;
                }
            }
        }
    }
}

// Strings and blocks of several pairs of lines: the last match of wcsrchr
// in an earlier pair or in the terminator's, and wmemchr's first match and
// the last unit of its count in every line of a pair.
TEST_P(Scans, MatchesInLongStrings) {
    const zq::version &v = GetParam();
    std::vector<zq_wchar> mem(1200 + 64);
    for (size_t n : {150u, 300u, 1000u}) {
        for (size_t start : {0u, 17u, 31u}) {
            zq_wchar *s = mem.data() + (32 - reinterpret_cast<uintptr_t>(mem.data()) / 2 % 32) + start;
            for (size_t i = 0; i < n; i++) s[i] = filler(i);
            s[n] = 0;
            const size_t places[] = {0, 31, 32, 63, 64, 100, 127, 128, 129, n - 65, n - 64, n - 33, n - 1};
            for (size_t k : places) {
                SCOPED_TRACE(std::to_string(n) + " " + std::to_string(start) + " " + std::to_string(k));
                s[k] = sought;
                ASSERT_EQ(v.wcsrchr(s, sought), s + k);
                ASSERT_EQ(v.wcschr(s, sought), s + k);
                for (size_t count : {k + 1, k + 2, k + 40, n})
                    ASSERT_EQ(v.wmemchr(s, sought, count), s + k) << count;
                ASSERT_EQ(v.wmemchr(s, sought, k), nullptr);
                if (k >= 64) {
                    s[k - 64] = sought; // an earlier match too
                    ASSERT_EQ(v.wcsrchr(s, sought), s + k);
                    ASSERT_EQ(v.wmemchr(s, sought, n), s + k - 64);
                    s[k - 64] = filler(k - 64);
                }
                s[k] = filler(k);
            }
            ASSERT_EQ(v.wcsrchr(s, sought), nullptr);
            ASSERT_EQ(v.wmemchr(s, sought, n), nullptr);
        }
    }
}

TEST_P(Scans, ComparisonAtEveryLengthAndStartOfBoth) {
    area ma, mb;
    const zq::version &v = GetParam();
    {
        for (size_t n = 0; n <= longest; n++) {
            for (size_t sa = 0; sa < line_units; sa++) {
                for (size_t sb = 0; sb < line_units; sb++) {
                    zq_wchar *a = ma.at(sa, n, 1, 7), *b = mb.at(sb, n, 1, 9);
                    for (size_t i = 0; i < n; i++) a[i] = b[i] = filler(i);
                    a[n] = b[n] = 0;
                    SCOPED_TRACE("n " + std::to_string(n) + " starts " + std::to_string(sa) + " " +
                                 std::to_string(sb));
                    ASSERT_EQ(v.wcscmp(a, b), 0);
                    ASSERT_EQ(v.wmemcmp(a, b, n), 0);
                    ASSERT_EQ(v.wmemcmp(a, b, n + 1), 0);
                    ASSERT_EQ(v.wcsncmp(a, b, n), 0);
                    ASSERT_EQ(v.wcsncmp(a, b, SIZE_MAX), 0);
                    ASSERT_EQ(v.wcsicmp(a, b), 0);
                    ASSERT_EQ(v.wcsnicmp(a, b, n + 1), 0);
                    if (n == 0) continue;
                    // The last unit: 0xFFFF against 1, and 0x8000 against 0x7FFF,
                    // which only unsigned lanes order this way.
                    const size_t k = n - 1;
                    a[k] = 0xFFFF, b[k] = 1;
                    ASSERT_EQ(v.wcscmp(a, b), 65534);
                    ASSERT_EQ(v.wcscmp(b, a), -65534);
                    ASSERT_EQ(v.wmemcmp(b, a, n), -65534);
                    ASSERT_EQ(v.wcsncmp(a, b, n), 65534);
                    ASSERT_EQ(v.wcsncmp(a, b, k), 0);
                    ASSERT_EQ(v.wcsicmp(a, b), 1);
                    ASSERT_EQ(v.wcsnicmp(b, a, n), -1);
                    ASSERT_EQ(v.wcsnicmp(a, b, k), 0);
                    a[k] = 0x8000, b[k] = 0x7FFF;
                    ASSERT_EQ(v.wcscmp(a, b), 1);
                    ASSERT_EQ(v.wmemcmp(a, b, n), 1);
                    b[k] = 0; // b ends first
                    ASSERT_EQ(v.wcscmp(a, b), 0x8000);
                    ASSERT_EQ(v.wcscmp(b, a), -0x8000);
                    ASSERT_EQ(v.wmemcmp(a, b, n), 0x8000);
                    ASSERT_EQ(v.wcsncmp(a, b, n), 0x8000);
                    ASSERT_EQ(v.wcsicmp(b, a), -1);
                    ASSERT_EQ(v.wcsnicmp(a, b, SIZE_MAX), 1);
                }
            }
        }
        // A difference at every position, for a few relative starts.
        for (size_t n = 1; n <= longest; n++) {
            for (size_t sa : {size_t{0}, size_t{5}, size_t{31}}) {
                for (size_t sb : {size_t{0}, size_t{3}, size_t{16}}) {
                    zq_wchar *a = ma.at(sa, n, 1, 7), *b = mb.at(sb, n, 1, 9);
                    for (size_t i = 0; i < n; i++) a[i] = b[i] = filler(i);
                    a[n] = b[n] = 0;
                    for (size_t k = 0; k < n; k++) {
                        const zq_wchar kept = b[k];
                        b[k] = 0xFFFF;
                        const int expected = static_cast<int>(a[k]) - 0xFFFF;
                        ASSERT_EQ(v.wcscmp(a, b), expected)
                            << n << " " << sa << " " << sb << " " << k;
                        ASSERT_EQ(v.wmemcmp(a, b, n), expected)
                            << n << " " << sa << " " << sb << " " << k;
                        ASSERT_EQ(v.wmemcmp(a, b, k), 0);
                        ASSERT_EQ(v.wcsncmp(a, b, n), expected);
                        ASSERT_EQ(v.wcsncmp(a, b, k), 0);
                        ASSERT_EQ(v.wcsicmp(a, b), -1);
                        ASSERT_EQ(v.wcsnicmp(b, a, k + 1), 1);
                        ASSERT_EQ(v.wcsnicmp(a, b, k), 0);
                        b[k] = kept;
                    }
                }
            }
        }
    }
}

TEST_P(Scans, StringsAndBlocksEndingAtAPageEdge) {
    guarded_area pa, pb;
    ASSERT_TRUE(pa.ok() && pb.ok());
    area ordinary;
    const zq::version &v = GetParam();
    {
        for (size_t n = 0; n <= 2 * longest; n++) {
            SCOPED_TRACE("n " + std::to_string(n));
            zq_wchar *s = pa.fill_last(n + 1, 'x');
            s[n] = 0;
            ASSERT_EQ(v.wcslen(s), n);
            ASSERT_EQ(v.wcschr(s, 'y'), nullptr);
            ASSERT_EQ(v.wcsrchr(s, 'y'), nullptr);
            ASSERT_EQ(v.wcsrchr(s, 'x'), n ? s + n - 1 : nullptr);
            ASSERT_EQ(v.wmemchr(s, 'y', n + 1), nullptr);
            // A block that ends at the edge holds no 0 at all.
            zq_wchar *block = pa.fill_last(n, 'x');
            ASSERT_EQ(v.wmemchr(block, 0, n), nullptr);
            ASSERT_EQ(v.wmemchr(block, 'x', n), n ? block : nullptr);
            // Both strings end at an edge, at every relative start up to a line.
            for (size_t shift = 0; shift < line_units; shift++) {
                zq_wchar *a = pa.fill_last(n + 1, 'x'), *b = pb.fill_last(n + shift + 1, 'x');
                a[n] = b[n + shift] = 0;
                ASSERT_EQ(v.wcscmp(a, b + shift), 0) << shift;
                ASSERT_EQ(v.wcscmp(b + shift, a), 0) << shift;
                ASSERT_EQ(v.wcsncmp(a, b + shift, SIZE_MAX), 0) << shift;
                ASSERT_EQ(v.wcsicmp(a, b + shift), 0) << shift;
                ASSERT_EQ(v.wcsnicmp(b + shift, a, n + 1), 0) << shift;
                ASSERT_EQ(v.wcscmp(a, b), shift ? -'x' : 0) << shift;
                ASSERT_EQ(v.wcscmp(b, a), shift ? 'x' : 0) << shift;
                zq_wchar *x = pa.fill_last(n, 'x'), *y = pb.fill_last(n, 'x');
                ASSERT_EQ(v.wmemcmp(x, y, n), 0);
            }
            // Only the first string ends at an edge; the second lies anywhere
            // in a line of ordinary memory, with units after its end.
            for (size_t start = 0; start < line_units; start++) {
                zq_wchar *a = pa.fill_last(n + 1, 'x'), *b = ordinary.at(start, n + 1, 'x', 'x');
                a[n] = b[n] = 0;
                ASSERT_EQ(v.wcscmp(a, b), 0) << start;
                ASSERT_EQ(v.wcscmp(b, a), 0) << start;
            }
        }
    }
}

// Long strings and blocks: the first difference, or a terminator, in every
// part of the chunks that the comparisons test at once and of the last bytes
// of a count, at several starts of both; in ordinary memory, at page offsets
// whose OR leaves no room before the page end while each leaves some, and
// ending at a page edge with nothing readable after.
TEST_P(Scans, ComparisonOfLongStringsAndBlocks) {
    const zq::version &v = GetParam();
    guarded_area ga, gb;
    ASSERT_TRUE(ga.ok() && gb.ok());
    std::vector<zq_wchar> ma(1100 + 64), mb(1100 + 64);
    const auto line_start = [](std::vector<zq_wchar> &m) {
        return m.data() + (32 - reinterpret_cast<uintptr_t>(m.data()) / 2 % 32);
    };
    const auto check = [&v](zq_wchar *a, zq_wchar *b, size_t n) {
        for (size_t i = 0; i < n; i++) a[i] = b[i] = filler(i);
        a[n] = b[n] = 0;
        ASSERT_EQ(v.wcscmp(a, b), 0);
        ASSERT_EQ(v.wmemcmp(a, b, n), 0);
        ASSERT_EQ(v.wcsncmp(a, b, SIZE_MAX), 0);
        ASSERT_EQ(v.wcsnicmp(a, b, n), 0);
        const size_t places[] = {0,      31,     32,     63,     64,     95,    96,     127,
                                 128,    159,    160,    191,    192,    255,   n - 65, n - 64,
                                 n - 63, n - 33, n - 32, n - 31, n - 17, n - 2, n - 1};
        for (size_t k : places) {
            if (k >= n) continue;
            SCOPED_TRACE("n " + std::to_string(n) + " at " + std::to_string(k));
            const zq_wchar kept = b[k];
            b[k] = 0xFFFF;
            const int expected = static_cast<int>(a[k]) - 0xFFFF;
            ASSERT_EQ(v.wcscmp(a, b), expected);
            ASSERT_EQ(v.wcsicmp(b, a), 1);
            for (size_t count : {k + 1, k + 2, k + 33, k + 64, n, SIZE_MAX}) {
                if (count <= n) {
                    ASSERT_EQ(v.wmemcmp(a, b, count), expected) << count;
                }
                ASSERT_EQ(v.wcsncmp(a, b, count), expected) << count;
                ASSERT_EQ(v.wcsnicmp(a, b, count), -1) << count;
            }
            ASSERT_EQ(v.wmemcmp(a, b, k), 0);
            ASSERT_EQ(v.wcsncmp(a, b, k), 0);
            ASSERT_EQ(v.wcsnicmp(a, b, k), 0);
            b[k] = kept;
            a[k] = b[k] = 0;
            ASSERT_EQ(v.wcscmp(a, b), 0);
            ASSERT_EQ(v.wcsncmp(a, b, SIZE_MAX), 0);
            ASSERT_EQ(v.wcsicmp(a, b), 0);
            a[k] = b[k] = kept;
        }
    };
    for (size_t n : {150u, 300u, 1000u}) {
        for (size_t sa : {0u, 5u, 31u}) {
            for (size_t sb : {0u, 3u, 16u, 31u}) {
                SCOPED_TRACE("starts " + std::to_string(sa) + " " + std::to_string(sb));
                check(line_start(ma) + sa, line_start(mb) + sb, n);
                // Page offsets 0x840 + 2 sa and 0x7C2 + 2 sb bytes: their OR is past 0xFC0.
                check(ga.first() + 0x420 + sa, gb.first() + 0x3E1 + sb, n);
            }
        }
        for (size_t shift = 0; shift < line_units; shift += 5) {
            SCOPED_TRACE("at a page edge, shift " + std::to_string(shift));
            check(ga.last(n + 1), gb.last(n + 1 + shift), n);
        }
    }
}

// The case-insensitive comparisons against the case map, unit by unit: at
// several positions within and across lines, every pair of units from the
// edges of A to Z and a to z and of units whose low byte is a letter, after
// letters that are equal only without regard to case.
TEST_P(Scans, CaseInsensitiveComparisonAgainstTheCaseMap) {
    const zq::version &v = GetParam();
    const zq_wchar edges[] = {0,   1,   '@',  'A',   'M',    'Z',    '[',    '_',   '`',   'a',
                              'm', 'z', '{',  0x7F,  0xC1,   0x141,  0x4161, 0x8041, 0xFFDA, 0xFFFF};
    area ma, mb;
    constexpr size_t n = 40;
    for (size_t sa : {size_t{0}, size_t{7}, size_t{31}}) {
        for (size_t sb : {size_t{0}, size_t{12}, size_t{30}}) {
            zq_wchar *a = ma.at(sa, n, 0, 7), *b = mb.at(sb, n, 0, 9);
            for (size_t i = 0; i < n; i++) {
                a[i] = static_cast<zq_wchar>('a' + i % 26);
                b[i] = static_cast<zq_wchar>((i & 1 ? 'A' : 'a') + i % 26);
            }
            a[n] = b[n] = 0;
            ASSERT_EQ(v.wcsicmp(a, b), 0);
            for (size_t k : {0u, 1u, 15u, 16u, 31u, 32u, 39u}) {
                const zq_wchar ka = a[k], kb = b[k];
                for (zq_wchar x : edges) {
                    for (zq_wchar y : edges) {
                        a[k] = x, b[k] = y;
                        const zq_wint lx = zq_towlower(x), ly = zq_towlower(y);
                        const int expected = (lx > ly) - (lx < ly);
                        SCOPED_TRACE(std::to_string(sa) + " " + std::to_string(sb) + " at " +
                                     std::to_string(k) + ": " + std::to_string(x) + " " +
                                     std::to_string(y));
                        ASSERT_EQ(v.wcsicmp(a, b), expected);
                        ASSERT_EQ(v.wcsnicmp(a, b, k + 1), expected);
                        ASSERT_EQ(v.wcsnicmp(a, b, SIZE_MAX), expected);
                        ASSERT_EQ(v.wcsnicmp(a, b, k), 0);
                    }
                }
                a[k] = ka, b[k] = kb;
            }
        }
    }
}

// zq_wmemset stores the low 16 bits of its character in exactly the n units
// at s, at every length and start, and up to a page edge.
TEST_P(Scans, FillStoresExactlyItsUnits) {
    const zq::version &v = GetParam();
    area m;
    guarded_area edge;
    ASSERT_TRUE(edge.ok());
    for (size_t n = 0; n <= 2 * longest; n++) {
        for (size_t start = 0; start < line_units; start++) {
            zq_wchar *s = m.at(start, 0, 0, 0x5A5A);
            ASSERT_EQ(v.wmemset(s, 0x10041, n), s);
            for (const zq_wchar &u : m.u) {
                const bool inside = &u >= s && &u < s + n;
                ASSERT_EQ(u, inside ? 0x41 : 0x5A5A) << n << " " << start << " " << (&u - s);
            }
        }
        zq_wchar *block = edge.fill_last(n, 'x');
        ASSERT_EQ(v.wmemset(block, 0xFFFFFFFF, n), block);
        for (size_t i = 0; i < n; i++) ASSERT_EQ(block[i], 0xFFFF) << n << " " << i;
    }
}

// The copies and concatenations store exactly the units of their loops: the
// source and its terminator, the padding up to a count, nothing else; at
// every length and start of the source, at several starts of the
// destination, and from a source that ends at a page edge.
TEST_P(Scans, CopiesStoreExactlyTheirUnits) {
    const zq::version &v = GetParam();
    constexpr zq_wchar poison = 0x5A5A;
    area src, dst;
    guarded_area edge;
    ASSERT_TRUE(edge.ok());
    // What the destination must hold: `kept` units of 'q', then `copied`
    // units of s, then `zeros` units 0; poison everywhere else.
    const auto expect = [&](const zq_wchar *d, const zq_wchar *s, size_t kept, size_t copied,
                            size_t zeros) {
        for (const zq_wchar &u : dst.u) {
            const auto i = static_cast<size_t>(&u - d);
            const zq_wchar want = &u < d                ? poison
                                  : i < kept            ? zq_wchar{'q'}
                                  : i < kept + copied   ? s[i - kept]
                                  : i < kept + copied + zeros ? zq_wchar{0}
                                                        : poison;
            if (u != want) return testing::AssertionFailure() << "unit " << i;
        }
        return testing::AssertionSuccess();
    };
    for (size_t n = 0; n <= longest; n++) {
        for (size_t start = 0; start < line_units; start++) {
            zq_wchar *s = src.at(start, n, 0, 'p');
            for (size_t i = 0; i < n; i++) s[i] = filler(i);
            s[n] = 0;
            for (size_t at : {0u, 1u, 13u, 31u}) {
                SCOPED_TRACE("n " + std::to_string(n) + " start " + std::to_string(start) +
                             " at " + std::to_string(at));
                zq_wchar *d = dst.at(at, 0, 0, poison);
                ASSERT_EQ(v.wcscpy(d, s), d);
                ASSERT_TRUE(expect(d, s, 0, n + 1, 0));
                for (size_t count : {size_t{0}, n / 2, n, n + 1, 2 * n + 3}) {
                    d = dst.at(at, 0, 0, poison);
                    ASSERT_EQ(v.wcsncpy(d, s, count), d);
                    ASSERT_TRUE(expect(d, s, 0, std::min(n, count), count - std::min(n, count)))
                        << count;
                }
                for (size_t kept : {0u, 3u, 17u, 45u}) {
                    d = dst.at(at, kept, 'q', poison);
                    d[kept] = 0;
                    ASSERT_EQ(v.wcscat(d, s), d);
                    ASSERT_TRUE(expect(d, s, kept, n + 1, 0)) << kept;
                    for (size_t count : {size_t{0}, n / 2, n, n + 4, SIZE_MAX}) {
                        d = dst.at(at, kept, 'q', poison);
                        d[kept] = 0;
                        ASSERT_EQ(v.wcsncat(d, s, count), d);
                        ASSERT_TRUE(expect(d, s, kept, std::min(n, count), 1)) << kept << " " << count;
                    }
                }
            }
        }
        // A source whose terminator, or whose last unit of the count, is the
        // last unit before an unreadable page.
        SCOPED_TRACE("at the edge, n " + std::to_string(n));
        zq_wchar *s = edge.fill_last(n + 1, 'x');
        s[n] = 0;
        zq_wchar *d = dst.at(0, 0, 0, poison);
        ASSERT_EQ(v.wcscpy(d, s), d);
        ASSERT_TRUE(expect(d, s, 0, n + 1, 0));
        d = dst.at(0, 0, 0, poison);
        d[0] = 0;
        ASSERT_EQ(v.wcsncat(d, s, SIZE_MAX), d);
        ASSERT_TRUE(expect(d, s, 0, n, 1));
        s = edge.fill_last(n, 'x');
        d = dst.at(0, 0, 0, poison);
        ASSERT_EQ(v.wcsncpy(d, s, n), d);
        ASSERT_TRUE(expect(d, s, 0, n, 0));
        d = dst.at(0, 0, 0, poison);
        d[0] = 0;
        ASSERT_EQ(v.wcsncat(d, s, n), d);
        ASSERT_TRUE(expect(d, s, 0, n, 1));
    }
}

// A vector version may read past the unit that decides its result, but not
// into the next page: the first match, the first difference, the terminator
// or the last unit of the count at position k (0 to 70), with `after`
// readable units behind it before an unreadable page, and counts from the
// exact one to SIZE_MAX.
TEST_P(Scans, NoReadPastTheDecidingUnitIntoTheNextPage) {
    guarded_area pa, pb;
    ASSERT_TRUE(pa.ok() && pb.ok());
    const zq::version &v = GetParam();
    {
        for (size_t k = 0; k <= longest; k++) {
            for (size_t after : {0u, 1u, 2u, 7u, 16u, 31u, 32u, 33u, 63u}) {
                SCOPED_TRACE("k " + std::to_string(k) + " after " + std::to_string(after));
                const size_t readable = k + 1 + after;
                const std::initializer_list<size_t> counts = {
                    k + 1,          readable,     readable + 1, readable + 31, readable + 32,
                    readable + 200, SIZE_MAX / 2, SIZE_MAX - 1, SIZE_MAX};
                zq_wchar *s = pa.fill_last(readable, 'x');
                s[k] = 'y';
                for (size_t n : counts) ASSERT_EQ(v.wmemchr(s, 'y', n), s + k) << n;
                ASSERT_EQ(v.wmemchr(s, 'z', k + 1), nullptr);
                ASSERT_EQ(v.wmemchr(s + k + 1, 'x', 0), nullptr);
                ASSERT_EQ(v.wcschr(s, 'y'), s + k);
                s[k] = 0;
                ASSERT_EQ(v.wcslen(s), k);
                ASSERT_EQ(v.wcschr(s, 'y'), nullptr);
                ASSERT_EQ(v.wcschr(s, 0), s + k);
                ASSERT_EQ(v.wcsrchr(s, 'x'), k ? s + k - 1 : nullptr);
                ASSERT_EQ(v.wcsrchr(s, 0), s + k);
                ASSERT_EQ(v.wmemchr(s, 0, SIZE_MAX), s + k);
                // A destination that ends at k: wcsncat fills it up to the edge.
                const std::u16string tail(after, u'y');
                ASSERT_EQ(v.wcsncat(s, tail.c_str(), SIZE_MAX), s);
                ASSERT_EQ(std::u16string_view(s + k, after + 1), tail + u'\0');
                // Two strings that differ first at k, b at another offset in
                // its line; neither has a terminator.
                for (size_t shift : {0u, 3u, 16u, 31u}) {
                    zq_wchar *a = pa.fill_last(readable, 'x'),
                             *b = pb.fill_last(readable + shift, 'x');
                    a[k] = 'y', b[k] = 'z';
                    ASSERT_EQ(v.wcscmp(a, b), 'y' - 'z') << shift;
                    ASSERT_EQ(v.wcscmp(b, a), 'z' - 'y') << shift;
                    ASSERT_EQ(v.wcsicmp(a, b), -1) << shift;
                    ASSERT_EQ(v.wcsicmp(b, a), 1) << shift;
                    for (size_t n : counts) {
                        ASSERT_EQ(v.wmemcmp(a, b, n), 'y' - 'z') << shift << " " << n;
                        ASSERT_EQ(v.wmemcmp(b, a, n), 'z' - 'y') << shift << " " << n;
                        ASSERT_EQ(v.wcsncmp(a, b, n), 'y' - 'z') << shift << " " << n;
                        ASSERT_EQ(v.wcsnicmp(b, a, n), 1) << shift << " " << n;
                    }
                    b[k] = 'y';
                    ASSERT_EQ(v.wmemcmp(a, b, k + 1), 0) << shift;
                    ASSERT_EQ(v.wcsncmp(a, b, k + 1), 0) << shift;
                    ASSERT_EQ(v.wcsnicmp(a, b, k + 1), 0) << shift;
                    a[k] = b[k] = 0;
                    ASSERT_EQ(v.wcscmp(a, b), 0) << shift;
                    ASSERT_EQ(v.wcsncmp(a, b, SIZE_MAX), 0) << shift;
                    ASSERT_EQ(v.wcsicmp(a, b), 0) << shift;
                    ASSERT_EQ(v.wcsnicmp(a, b, SIZE_MAX), 0) << shift;
                }
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Versions, Scans, testing::ValuesIn(versions()),
                         [](const testing::TestParamInfo<zq::version> &p) {
                             return std::string(p.param.name);
                         });

} // namespace
