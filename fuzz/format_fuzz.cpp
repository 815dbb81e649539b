// SPDX-License-Identifier: MIT
// zq_swprintf with a format taken from the input.
//
// Every argument is valid for any directive: the pointer arguments all point
// into one scratch region of 4 GiB aligned to 4 GiB, so that their low 32
// bits, which an int directive or '*' reads, are whatever the input says,
// while a 's', "ls", '#' or 'n' directive reads or writes inside the region.
// The region is zero apart from a text area at its start (taken from the
// input), a run of letters after it that is longer than the conversion
// buffer, and what 'n' stores; its pages are lent by the kernel lazily.
//
// Each input formats twice: into a buffer far larger than any output, which
// gives the whole output and its count, and into a buffer of a capacity from
// the input, allocated to exactly that many units.  The second call must
// return the count or -1 as the capacity decides, store that many units of
// the same output, terminate where the rules say, and store nothing past the
// capacity (AddressSanitizer reports a unit beyond it).
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>
#include <sys/mman.h>
#include <vector>

#include <libwchar.h>

namespace {

void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "mismatch: %s\n", what);
        std::abort();
    }
}

constexpr uint64_t four_gib = uint64_t{1} << 32;
constexpr size_t text_area = 1024; // at the region's start
constexpr size_t letters = 1500;   // then these, and a 0
constexpr size_t fixed_end = text_area + letters + 1;
constexpr size_t slack = 1 << 16; // past the region: the longest read from its end
constexpr size_t page = 4096;

char *region() {
    static char *const base = [] {
        void *m = mmap(nullptr, 2 * four_gib + slack, PROT_READ | PROT_WRITE,
                       MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
        if (m == MAP_FAILED) std::abort();
        auto aligned = (reinterpret_cast<uintptr_t>(m) + four_gib - 1) & ~(four_gib - 1);
        return reinterpret_cast<char *>(aligned);
    }();
    return base;
}

// Enough pointer arguments for the largest number of directives a format may
// hold here: each takes at most two '*' ints and one value, and a long double
// takes two 8-byte places and may skip one to align.
constexpr int most_directives = 16;
constexpr int pointer_count = 96;
constexpr int double_count = 8;

struct arguments {
    double d[double_count];
    void *p[pointer_count];
    uint32_t offset[pointer_count];
};

#define P4(i) a.p[i], a.p[i + 1], a.p[i + 2], a.p[i + 3]
#define P16(i) P4(i), P4(i + 4), P4(i + 8), P4(i + 12)

int format(zq_wchar *buffer, size_t capacity, const zq_wchar *fmt, const arguments &a) {
    return zq_swprintf(buffer, capacity, fmt, a.d[0], a.d[1], a.d[2], a.d[3], a.d[4], a.d[5],
                       a.d[6], a.d[7], P16(0), P16(16), P16(32), P16(48), P16(64), P16(80));
}

// Interesting doubles; the input may also give any bit pattern.
constexpr double special[] = {0.0,
                              -0.0,
                              1.0,
                              -1.5,
                              0.1,
                              2.5,
                              1e23,
                              1e300,
                              -1e-300,
                              5e-324,
                              1.7976931348623157e308,
                              __builtin_inf(),
                              -__builtin_inf(),
                              __builtin_nan(""),
                              999999.5,
                              0.000099999999};

// Pages of the region outside the fixed area that 'n' has stored into since
// the last reset. Every store goes through one of the call's pointers, so
// looking at them after each call finds them all.
std::vector<uint64_t> dirty_pages;

void note_stores(const arguments &a) {
    const char *base = region();
    for (int i = 0; i < pointer_count; i++) {
        const uint64_t off = a.offset[i];
        if (off < fixed_end || !a.p[i]) continue;
        uint64_t v;
        std::memcpy(&v, base + off, 8);
        if (!v) continue;
        // A store of 8 bytes may reach into the next page.
        dirty_pages.push_back(off / page);
        dirty_pages.push_back((off + 7) / page);
    }
}

// Restores the region to its state before a call: the text area as the input
// gave it, the letters, and zero everywhere else, also where an earlier input
// stored (a string read there would otherwise run on into its stale bytes).
void reset(const std::vector<char> &text) {
    char *base = region();
    for (uint64_t p : dirty_pages) madvise(base + p * page, page, MADV_DONTNEED);
    dirty_pages.clear();
    std::memset(base, 0, fixed_end + 8); // a store may reach past the fixed area
    if (!text.empty()) std::memcpy(base, text.data(), text.size());
    static const auto *const run = [] {
        auto *p = new char[letters];
        for (size_t i = 0; i < letters; i++) p[i] = static_cast<char>('a' + i % 26);
        return p;
    }();
    std::memcpy(base + text_area, run, letters);
}

std::vector<uint64_t> stores(const arguments &a) {
    std::vector<uint64_t> v(pointer_count);
    for (int i = 0; i < pointer_count; i++)
        if (a.p[i]) std::memcpy(&v[static_cast<size_t>(i)], a.p[i], 8);
    return v;
}

// More than any output here: 16 directives of at most 1500 units each and 400
// units of literal text.
constexpr size_t reference_capacity = 1 << 15;
constexpr zq_wchar unwritten = 0xBEEF;

// Filling and checking go through memcpy and memcmp, which the fuzzer does
// not instrument, so that its time goes to the library.
const zq_wchar *unwritten_units() {
    static const auto *const units = [] {
        auto *p = new zq_wchar[reference_capacity];
        std::fill(p, p + reference_capacity, unwritten);
        return p;
    }();
    return units;
}

void fill_unwritten(zq_wchar *p, size_t n) {
    if (n) std::memcpy(p, unwritten_units(), n * sizeof(zq_wchar));
}

bool all_unwritten(const zq_wchar *p, size_t n) {
    return n == 0 || std::memcmp(p, unwritten_units(), n * sizeof(zq_wchar)) == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    // The format from the front of the input: one unit per byte, a byte
    // 0xFF followed by two more gives any unit; a 0 ends it.
    std::vector<zq_wchar> fmt;
    size_t at = 0;
    int percents = 0;
    while (at < size && data[at] && fmt.size() < 400) {
        zq_wchar u = data[at++];
        if (u == 0xFF && at + 2 <= size) {
            u = static_cast<zq_wchar>(data[at] | data[at + 1] << 8);
            at += 2;
            if (!u) break;
        }
        if (u == u'%' && ++percents > most_directives) break;
        fmt.push_back(u);
    }
    if (at < size) at++;
    FuzzedDataProvider in(data + at, size - at);

    bool has_n = false, has_l = false;
    for (zq_wchar u : fmt) {
        if (u == u'n') has_n = true;
        if (u == u'l') has_l = true;
    }
    // Alignment that every pointer directive in reach needs: 8 for a count
    // store of any width, 2 for a string of units, none for bytes.
    const uint32_t align_mask = has_n ? ~7u : has_l ? ~1u : ~0u;
    const bool nulls = !has_n && in.ConsumeBool();

    arguments a;
    for (double &d : a.d) {
        auto pick = in.ConsumeIntegral<uint8_t>();
        d = pick < 128 ? special[pick % 16] : in.ConsumeFloatingPoint<double>();
        if (pick >= 240) {
            uint64_t bits = in.ConsumeIntegral<uint64_t>();
            std::memcpy(&d, &bits, 8);
        }
    }
    for (int i = 0; i < pointer_count; i++) {
        // Half point near the start, into the text or the letters.
        uint32_t off = in.ConsumeBool() ? in.ConsumeIntegralInRange<uint32_t>(0, 4095)
                                        : in.ConsumeIntegral<uint32_t>();
        off &= align_mask;
        a.offset[i] = off;
        a.p[i] = nulls && !off ? nullptr : region() + off;
    }
    auto capacity_mode = in.ConsumeIntegral<uint8_t>();
    auto capacity_pick = in.ConsumeIntegralInRange<size_t>(0, 700);
    std::vector<char> text = in.ConsumeBytes<char>(300);

    std::unique_ptr<zq_wchar[]> f(new zq_wchar[fmt.size() + 1]);
    std::copy(fmt.begin(), fmt.end(), f.get());
    f[fmt.size()] = 0;

    // The whole output.
    static zq_wchar *const whole = new zq_wchar[reference_capacity];
    fill_unwritten(whole, reference_capacity);
    reset(text);
    const int total = format(whole, reference_capacity, f.get(), a);
    note_stores(a);
    check(total >= 0 && size_t(total) < reference_capacity, "the whole output fits");
    check(whole[size_t(total)] == 0, "the whole output is terminated");
    check(all_unwritten(whole + total + 1, reference_capacity - size_t(total) - 1),
          "nothing written past the terminator");
    const std::vector<uint64_t> stored = stores(a);

    // The same into the capacity from the input.
    size_t capacity = capacity_pick;
    if (capacity_mode % 4 == 0) capacity = size_t(total) + capacity_pick % 3 - (total > 0 ? 1 : 0);
    std::unique_ptr<zq_wchar[]> buffer;
    if (capacity || capacity_mode % 8 != 1) buffer.reset(new zq_wchar[capacity]);
    fill_unwritten(buffer.get(), capacity);
    reset(text);
    const int result = format(buffer.get(), capacity, f.get(), a);
    note_stores(a);
    check(stores(a) == stored, "the same count stores");
    if (size_t(total) < capacity) {
        check(result == total, "the count when the output fits");
        check(std::equal(buffer.get(), buffer.get() + total + 1, whole), "the output");
        check(all_unwritten(buffer.get() + total + 1, capacity - size_t(total) - 1),
              "nothing past the terminator");
    } else {
        check(result == -1, "-1 when the output does not fit");
        if (capacity) {
            check(std::equal(buffer.get(), buffer.get() + capacity - 1, whole),
                  "the output's first capacity - 1 units");
            check(buffer[capacity - 1] == 0, "terminated in the last place");
        }
    }
    return 0;
}
