// SPDX-License-Identifier: MIT
// Every version of the scans (the plain loops, the SSE2 and AVX2 versions
// where this CPU runs them, and the exported names) over every length up to
// a little past two lines, every start within a 64-byte line, a hit at every
// position, and strings that end at a page edge with nothing readable after.
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <libwchar.h>

#include "string/scan.hpp"

namespace {

struct version {
    const char *name;
    size_t (*wcslen)(const zq_wchar *);
    zq_wchar *(*wcschr)(const zq_wchar *, zq_wint);
    zq_wchar *(*wcsrchr)(const zq_wchar *, zq_wint);
    int (*wcscmp)(const zq_wchar *, const zq_wchar *);
    zq_wchar *(*wmemchr)(const zq_wchar *, zq_wint, size_t);
    int (*wmemcmp)(const zq_wchar *, const zq_wchar *, size_t);
};

std::vector<version> versions() {
    using namespace zq;
    std::vector<version> v = {
        {"exported", zq_wcslen, zq_wcschr, zq_wcsrchr, zq_wcscmp, zq_wmemchr, zq_wmemcmp},
        {"portable", portable::wcslen, portable::wcschr, portable::wcsrchr, portable::wcscmp,
         portable::wmemchr, portable::wmemcmp},
    };
#if ZQ_VECTOR
    // Under valgrind the level is 0: its checker would report the reads past
    // a terminator within its line.
    const int level = vector_level();
    if (level >= 1)
        v.push_back({"sse2", sse2::wcslen, sse2::wcschr, sse2::wcsrchr, sse2::wcscmp, sse2::wmemchr,
                     sse2::wmemcmp});
    if (level >= 2)
        v.push_back({"avx2", avx2::wcslen, avx2::wcschr, avx2::wcsrchr, avx2::wcscmp, avx2::wmemchr,
                     avx2::wmemcmp});
#endif
    return v;
}

constexpr size_t longest = 70, line_units = 32;

// Two pages whose second is unreadable: units placed to end at the edge are
// the last readable ones.
class page_edge {
  public:
    page_edge() {
        size_ = static_cast<size_t>(sysconf(_SC_PAGESIZE));
        void *p =
            mmap(nullptr, 2 * size_, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        EXPECT_NE(p, MAP_FAILED);
        base_ = static_cast<char *>(p);
        EXPECT_EQ(mprotect(base_ + size_, size_, PROT_NONE), 0);
    }
    ~page_edge() { munmap(base_, 2 * size_); }
    page_edge(const page_edge &) = delete;
    page_edge &operator=(const page_edge &) = delete;

    // n units whose last one is the last before the edge, all set to fill.
    zq_wchar *last(size_t n, zq_wchar fill) {
        auto *u = reinterpret_cast<zq_wchar *>(base_ + size_) - n;
        for (size_t i = 0; i < n; i++) u[i] = fill;
        return u;
    }

  private:
    size_t size_;
    char *base_;
};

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

TEST(Scans, LengthAndUnitSearchAtEveryLengthAndStart) {
    area mem;
    for (const version &v : versions()) {
        SCOPED_TRACE(v.name);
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

TEST(Scans, ComparisonAtEveryLengthAndStartOfBoth) {
    area ma, mb;
    for (const version &v : versions()) {
        SCOPED_TRACE(v.name);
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
                    if (n == 0) continue;
                    // The last unit: 0xFFFF against 1, and 0x8000 against 0x7FFF,
                    // which only unsigned lanes order this way.
                    const size_t k = n - 1;
                    a[k] = 0xFFFF, b[k] = 1;
                    ASSERT_EQ(v.wcscmp(a, b), 65534);
                    ASSERT_EQ(v.wcscmp(b, a), -65534);
                    ASSERT_EQ(v.wmemcmp(b, a, n), -65534);
                    a[k] = 0x8000, b[k] = 0x7FFF;
                    ASSERT_EQ(v.wcscmp(a, b), 1);
                    ASSERT_EQ(v.wmemcmp(a, b, n), 1);
                    b[k] = 0; // b ends first
                    ASSERT_EQ(v.wcscmp(a, b), 0x8000);
                    ASSERT_EQ(v.wcscmp(b, a), -0x8000);
                    ASSERT_EQ(v.wmemcmp(a, b, n), 0x8000);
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
                        b[k] = kept;
                    }
                }
            }
        }
    }
}

TEST(Scans, StringsAndBlocksEndingAtAPageEdge) {
    page_edge pa, pb;
    area ordinary;
    for (const version &v : versions()) {
        SCOPED_TRACE(v.name);
        for (size_t n = 0; n <= 2 * longest; n++) {
            SCOPED_TRACE("n " + std::to_string(n));
            zq_wchar *s = pa.last(n + 1, 'x');
            s[n] = 0;
            ASSERT_EQ(v.wcslen(s), n);
            ASSERT_EQ(v.wcschr(s, 'y'), nullptr);
            ASSERT_EQ(v.wcsrchr(s, 'y'), nullptr);
            ASSERT_EQ(v.wcsrchr(s, 'x'), n ? s + n - 1 : nullptr);
            ASSERT_EQ(v.wmemchr(s, 'y', n + 1), nullptr);
            // A block that ends at the edge holds no 0 at all.
            zq_wchar *block = pa.last(n, 'x');
            ASSERT_EQ(v.wmemchr(block, 0, n), nullptr);
            ASSERT_EQ(v.wmemchr(block, 'x', n), n ? block : nullptr);
            // Both strings end at an edge, at every relative start up to a line.
            for (size_t shift = 0; shift < line_units; shift++) {
                zq_wchar *a = pa.last(n + 1, 'x'), *b = pb.last(n + shift + 1, 'x');
                a[n] = b[n + shift] = 0;
                ASSERT_EQ(v.wcscmp(a, b + shift), 0) << shift;
                ASSERT_EQ(v.wcscmp(b + shift, a), 0) << shift;
                ASSERT_EQ(v.wcscmp(a, b), shift ? -'x' : 0) << shift;
                ASSERT_EQ(v.wcscmp(b, a), shift ? 'x' : 0) << shift;
                zq_wchar *x = pa.last(n, 'x'), *y = pb.last(n, 'x');
                ASSERT_EQ(v.wmemcmp(x, y, n), 0);
            }
            // Only the first string ends at an edge; the second lies anywhere
            // in a line of ordinary memory, with units after its end.
            for (size_t start = 0; start < line_units; start++) {
                zq_wchar *a = pa.last(n + 1, 'x'), *b = ordinary.at(start, n + 1, 'x', 'x');
                a[n] = b[n] = 0;
                ASSERT_EQ(v.wcscmp(a, b), 0) << start;
                ASSERT_EQ(v.wcscmp(b, a), 0) << start;
            }
        }
    }
}

// A vector version may read past the unit that decides its result, but not
// into the next page: the first match, the first difference, the terminator
// or the last unit of the count at position k (0 to 70), with `after`
// readable units behind it before an unreadable page, and counts from the
// exact one to SIZE_MAX.
TEST(Scans, NoReadPastTheDecidingUnitIntoTheNextPage) {
    page_edge pa, pb;
    for (const version &v : versions()) {
        SCOPED_TRACE(v.name);
        for (size_t k = 0; k <= longest; k++) {
            for (size_t after : {0u, 1u, 2u, 7u, 16u, 31u, 32u, 33u, 63u}) {
                SCOPED_TRACE("k " + std::to_string(k) + " after " + std::to_string(after));
                const size_t readable = k + 1 + after;
                const std::initializer_list<size_t> counts = {
                    k + 1,          readable,     readable + 1, readable + 31, readable + 32,
                    readable + 200, SIZE_MAX / 2, SIZE_MAX - 1, SIZE_MAX};
                zq_wchar *s = pa.last(readable, 'x');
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
                // Two strings that differ first at k, b at another offset in
                // its line; neither has a terminator.
                for (size_t shift : {0u, 3u, 16u, 31u}) {
                    zq_wchar *a = pa.last(readable, 'x'), *b = pb.last(readable + shift, 'x');
                    a[k] = 'y', b[k] = 'z';
                    ASSERT_EQ(v.wcscmp(a, b), 'y' - 'z') << shift;
                    ASSERT_EQ(v.wcscmp(b, a), 'z' - 'y') << shift;
                    for (size_t n : counts) {
                        ASSERT_EQ(v.wmemcmp(a, b, n), 'y' - 'z') << shift << " " << n;
                        ASSERT_EQ(v.wmemcmp(b, a, n), 'z' - 'y') << shift << " " << n;
                    }
                    b[k] = 'y';
                    ASSERT_EQ(v.wmemcmp(a, b, k + 1), 0) << shift;
                    a[k] = b[k] = 0;
                    ASSERT_EQ(v.wcscmp(a, b), 0) << shift;
                }
            }
        }
    }
}

} // namespace
