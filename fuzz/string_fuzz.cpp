// SPDX-License-Identifier: MIT
// The string, block, class and case functions against plain loops that do the
// same job.  Every string and block lives in a heap array of exactly the
// extent the function may read or write, so AddressSanitizer reports any
// access beyond it; results and written units are compared with the loops.
// Built without AddressSanitizer (the fuzz-vector preset) it checks the
// results of the vector scans, which sanitizer builds leave out.
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>
#include <vector>

#include <libwchar.h>

namespace {

[[noreturn]] void fail(const char *what) {
    std::fprintf(stderr, "mismatch: %s\n", what);
    std::abort();
}

void check(bool ok, const char *what) {
    if (!ok) fail(what);
}

// How far into its allocation each array of the current call starts, in
// units. The allocator aligns to 16 bytes; the vector scans (built without
// AddressSanitizer) must also meet strings that start anywhere in a line.
size_t shift = 0;

// A heap array of n units that ends where its allocation ends; new[] gives a
// distinct pointer even for 0.
struct array {
    std::unique_ptr<zq_wchar[]> base;
    zq_wchar *p;
    size_t n;
    explicit array(size_t count)
        : base(new zq_wchar[shift + count]), p(base.get() + shift), n(count) {}
    zq_wchar *get() const { return p; }
    zq_wchar &operator[](size_t i) const { return p[i]; }
};

// Units from a small alphabet make matches, common prefixes and case pairs
// likely; the others come from the whole 16-bit range.
constexpr zq_wchar alphabet[] = {'a', 'b', 'A', 'B', '_', '[', 0x80, 0xFFFF};

struct source {
    FuzzedDataProvider &in;
    bool small;

    zq_wchar unit() {
        if (small) return alphabet[in.ConsumeIntegral<uint8_t>() % 8];
        return in.ConsumeIntegral<uint16_t>();
    }
    // Contents of a string: no unit 0.
    std::vector<zq_wchar> text(size_t most) {
        std::vector<zq_wchar> t(in.ConsumeIntegralInRange<size_t>(0, most));
        for (auto &u : t)
            if (!(u = unit())) u = 'z';
        return t;
    }
    // Contents of a block: 0 is an ordinary unit.
    std::vector<zq_wchar> block(size_t n) {
        std::vector<zq_wchar> t(n);
        for (auto &u : t) u = in.ConsumeBool() ? 0 : unit();
        return t;
    }
    // A character argument: a unit, 0, or any 32-bit value.
    zq_wint character() {
        switch (in.ConsumeIntegral<uint8_t>() % 4) {
        case 0: return 0;
        case 1: return 0x10000u + unit();
        case 2: return in.ConsumeIntegral<uint32_t>();
        default: return unit();
        }
    }
};

// The string t and its terminator, nothing after it.
array terminated(const std::vector<zq_wchar> &t) {
    array a(t.size() + 1);
    for (size_t i = 0; i < t.size(); i++) a[i] = t[i];
    a[t.size()] = 0;
    return a;
}

// The first n units of t when n < t.size() (a function bounded by n must not
// read further), else t terminated.
array bounded(const std::vector<zq_wchar> &t, size_t n) {
    if (n >= t.size()) return terminated(t);
    array a(n);
    for (size_t i = 0; i < n; i++) a[i] = t[i];
    return a;
}

array copy_of(const std::vector<zq_wchar> &t) {
    array a(t.size());
    for (size_t i = 0; i < t.size(); i++) a[i] = t[i];
    return a;
}

bool same(const zq_wchar *a, const zq_wchar *b, size_t n) {
    for (size_t i = 0; i < n; i++)
        if (a[i] != b[i]) return false;
    return true;
}

zq_wint lower(zq_wint c) {
    return c >= 'A' && c <= 'Z' ? c + 32 : c;
}
zq_wint upper(zq_wint c) {
    return c >= 'a' && c <= 'z' ? c - 32 : c;
}

// Reference loops, index by index.
int ref_ncmp(const std::vector<zq_wchar> &a, const std::vector<zq_wchar> &b, size_t n) {
    for (size_t i = 0; i < n; i++) {
        int x = i < a.size() ? a[i] : 0, y = i < b.size() ? b[i] : 0;
        if (x != y) return x - y;
        if (x == 0) return 0;
    }
    return 0;
}

int ref_nicmp(const std::vector<zq_wchar> &a, const std::vector<zq_wchar> &b, size_t n) {
    for (size_t i = 0; i < n; i++) {
        zq_wint x = lower(i < a.size() ? a[i] : 0), y = lower(i < b.size() ? b[i] : 0);
        if (x != y) return x < y ? -1 : 1;
        if (x == 0) return 0;
    }
    return 0;
}

// Index of the first occurrence of needle in hay, or -1.
long ref_find(const std::vector<zq_wchar> &hay, const std::vector<zq_wchar> &needle) {
    if (needle.size() > hay.size()) return -1;
    for (size_t p = 0; p + needle.size() <= hay.size(); p++) {
        size_t k = 0;
        while (k < needle.size() && hay[p + k] == needle[k]) k++;
        if (k == needle.size()) return static_cast<long>(p);
    }
    return -1;
}

constexpr size_t most = 64;
constexpr size_t sentinel = 0xC3C3;

void one_call(FuzzedDataProvider &in) {
    // Half the calls start at the allocation, where a read before the first
    // unit is an overrun too.
    shift = in.ConsumeBool() ? 0 : in.ConsumeIntegralInRange<size_t>(1, 31);
    source src{in, in.ConsumeBool()};
    switch (in.ConsumeIntegral<uint8_t>() % 20) {
    case 0: { // zq_wcslen
        auto t = src.text(most);
        array s = terminated(t);
        check(zq_wcslen(s.get()) == t.size(), "wcslen");
        break;
    }
    case 1: { // zq_wcscpy
        auto t = src.text(most);
        array s = terminated(t), d(t.size() + 1);
        check(zq_wcscpy(d.get(), s.get()) == d.get(), "wcscpy result");
        check(same(d.get(), s.get(), t.size() + 1), "wcscpy units");
        break;
    }
    case 2: { // zq_wcsncpy writes exactly n units
        auto t = src.text(most);
        size_t n = in.ConsumeIntegralInRange<size_t>(0, most + 8);
        array s = bounded(t, n), d(n);
        for (size_t i = 0; i < n; i++) d[i] = sentinel;
        check(zq_wcsncpy(d.get(), s.get(), n) == d.get(), "wcsncpy result");
        for (size_t i = 0; i < n; i++) check(d[i] == (i < t.size() ? t[i] : 0), "wcsncpy units");
        break;
    }
    case 3: { // zq_wcscat
        auto a = src.text(most), b = src.text(most);
        array d(a.size() + b.size() + 1), s = terminated(b);
        for (size_t i = 0; i < a.size(); i++) d[i] = a[i];
        d[a.size()] = 0;
        check(zq_wcscat(d.get(), s.get()) == d.get(), "wcscat result");
        for (size_t i = 0; i < b.size(); i++) check(d[a.size() + i] == b[i], "wcscat units");
        check(same(d.get(), a.data(), a.size()) && d[a.size() + b.size()] == 0, "wcscat ends");
        break;
    }
    case 4: { // zq_wcsncat appends min(n, length) units and one terminator
        auto a = src.text(most), b = src.text(most);
        size_t n = in.ConsumeBool() ? SIZE_MAX : in.ConsumeIntegralInRange<size_t>(0, most + 8);
        size_t m = n < b.size() ? n : b.size();
        array d(a.size() + m + 1), s = bounded(b, n);
        for (size_t i = 0; i < a.size(); i++) d[i] = a[i];
        d[a.size()] = 0;
        check(zq_wcsncat(d.get(), s.get(), n) == d.get(), "wcsncat result");
        check(same(d.get(), a.data(), a.size()), "wcsncat keeps the destination");
        check(same(d.get() + a.size(), b.data(), m) && d[a.size() + m] == 0, "wcsncat units");
        break;
    }
    case 5: { // zq_wcscmp: the difference of the first differing units
        auto a = src.text(most), b = src.text(most);
        if (in.ConsumeBool() && !b.empty()) a = b, a.pop_back();
        array x = terminated(a), y = terminated(b);
        check(zq_wcscmp(x.get(), y.get()) == ref_ncmp(a, b, SIZE_MAX), "wcscmp");
        break;
    }
    case 6: { // zq_wcsncmp
        auto a = src.text(most), b = src.text(most);
        if (in.ConsumeBool()) a = b;
        size_t n = in.ConsumeIntegralInRange<size_t>(0, most + 8);
        array x = bounded(a, n), y = bounded(b, n);
        check(zq_wcsncmp(x.get(), y.get(), n) == ref_ncmp(a, b, n), "wcsncmp");
        break;
    }
    case 7: { // zq_wcsicmp: -1, 0 or 1 of the lower-case units
        auto a = src.text(most), b = src.text(most);
        if (in.ConsumeBool()) {
            a = b;
            for (auto &u : a) u = static_cast<zq_wchar>(in.ConsumeBool() ? upper(u) : lower(u));
        }
        array x = terminated(a), y = terminated(b);
        check(zq_wcsicmp(x.get(), y.get()) == ref_nicmp(a, b, SIZE_MAX), "wcsicmp");
        break;
    }
    case 8: { // zq_wcsnicmp
        auto a = src.text(most), b = src.text(most);
        if (in.ConsumeBool()) {
            a = b;
            for (auto &u : a) u = static_cast<zq_wchar>(in.ConsumeBool() ? upper(u) : lower(u));
        }
        size_t n = in.ConsumeIntegralInRange<size_t>(0, most + 8);
        array x = bounded(a, n), y = bounded(b, n);
        check(zq_wcsnicmp(x.get(), y.get(), n) == ref_nicmp(a, b, n), "wcsnicmp");
        break;
    }
    case 9:
    case 10: { // zq_wcschr, zq_wcsrchr
        auto t = src.text(most);
        zq_wint c = src.character();
        array s = terminated(t);
        long first = -1, last = -1;
        for (size_t i = 0; i <= t.size(); i++) {
            zq_wint u = i < t.size() ? t[i] : 0;
            if (u == c) {
                if (first < 0) first = static_cast<long>(i);
                last = static_cast<long>(i);
            }
        }
        if (in.ConsumeBool()) {
            zq_wchar *r = zq_wcschr(s.get(), c);
            check(first < 0 ? !r : r == s.get() + first, "wcschr");
        } else {
            zq_wchar *r = zq_wcsrchr(s.get(), c);
            check(last < 0 ? !r : r == s.get() + last, "wcsrchr");
        }
        break;
    }
    case 11: { // zq_wcsstr
        auto hay = src.text(most), needle = src.text(8);
        if (in.ConsumeBool() && !hay.empty()) {
            size_t from = in.ConsumeIntegralInRange<size_t>(0, hay.size() - 1);
            size_t len = in.ConsumeIntegralInRange<size_t>(0, hay.size() - from);
            needle.assign(hay.begin() + static_cast<long>(from),
                          hay.begin() + static_cast<long>(from + len));
        }
        array h = terminated(hay), n = terminated(needle);
        long at = ref_find(hay, needle);
        zq_wchar *r = zq_wcsstr(h.get(), n.get());
        check(at < 0 ? !r : r == h.get() + at, "wcsstr");
        break;
    }
    case 12: { // zq_wmemchr reads exactly n units
        size_t n = in.ConsumeIntegralInRange<size_t>(0, most);
        auto t = src.block(n);
        zq_wint c = src.character();
        array b = copy_of(t);
        long at = -1;
        for (size_t i = 0; i < n && at < 0; i++)
            if (t[i] == c) at = static_cast<long>(i);
        zq_wchar *r = zq_wmemchr(b.get(), c, n);
        check(at < 0 ? !r : r == b.get() + at, "wmemchr");
        break;
    }
    case 13: { // zq_wmemcmp
        size_t n = in.ConsumeIntegralInRange<size_t>(0, most);
        auto a = src.block(n), b = src.block(n);
        size_t common = in.ConsumeIntegralInRange<size_t>(0, n);
        for (size_t i = 0; i < common; i++) a[i] = b[i];
        int expect = 0;
        for (size_t i = 0; i < n && !expect; i++) expect = a[i] - b[i];
        array x = copy_of(a), y = copy_of(b);
        check(zq_wmemcmp(x.get(), y.get(), n) == expect, "wmemcmp");
        break;
    }
    case 14: { // zq_wmemset stores the low 16 bits
        size_t n = in.ConsumeIntegralInRange<size_t>(0, most);
        zq_wint c = src.character();
        array d(n);
        check(zq_wmemset(d.get(), c, n) == d.get(), "wmemset result");
        for (size_t i = 0; i < n; i++) check(d[i] == (c & 0xFFFF), "wmemset units");
        break;
    }
    case 15: { // zq_wmemmove within one block, either direction
        size_t size = in.ConsumeIntegralInRange<size_t>(0, most);
        auto t = src.block(size);
        size_t from = in.ConsumeIntegralInRange<size_t>(0, size);
        size_t to = in.ConsumeIntegralInRange<size_t>(0, size);
        size_t room = size - (from > to ? from : to);
        size_t n = in.ConsumeIntegralInRange<size_t>(0, room);
        array b = copy_of(t);
        auto expect = t;
        for (size_t i = 0; i < n; i++) expect[to + i] = t[from + i];
        check(zq_wmemmove(b.get() + to, b.get() + from, n) == b.get() + to, "wmemmove result");
        check(same(b.get(), expect.data(), size), "wmemmove units");
        break;
    }
    case 16: { // zq_wmemcpy
        size_t n = in.ConsumeIntegralInRange<size_t>(0, most);
        auto t = src.block(n);
        array s = copy_of(t), d(n);
        check(zq_wmemcpy(d.get(), s.get(), n) == d.get(), "wmemcpy result");
        check(same(d.get(), t.data(), n), "wmemcpy units");
        break;
    }
    case 17: { // zq_mbtowc
        auto byte = in.ConsumeIntegral<uint8_t>();
        size_t n = in.ConsumeIntegralInRange<size_t>(0, 3);
        bool no_source = in.ConsumeBool(), no_destination = in.ConsumeBool();
        std::unique_ptr<char[]> s(new char[1]{static_cast<char>(byte)});
        array d(1);
        d[0] = sentinel;
        int r = zq_mbtowc(no_destination ? nullptr : d.get(), no_source ? nullptr : s.get(), n);
        int expect = no_source ? 0 : n == 0 ? -1 : byte != 0;
        check(r == expect, "mbtowc result");
        bool stored = !no_source && n != 0 && !no_destination;
        check(d[0] == (stored ? byte : sentinel), "mbtowc store");
        break;
    }
    case 18: { // zq_mbstowcs: the terminator goes in exactly when it fits
        size_t len = in.ConsumeIntegralInRange<size_t>(0, most);
        std::unique_ptr<char[]> s(new char[len + 1]);
        for (size_t i = 0; i < len; i++) {
            auto b = in.ConsumeIntegral<uint8_t>();
            s[i] = static_cast<char>(b ? b : 0x80);
        }
        s[len] = 0;
        size_t n = in.ConsumeIntegralInRange<size_t>(0, most + 8);
        if (in.ConsumeBool()) {
            // A null destination measures the text.
            check(zq_mbstowcs(nullptr, s.get(), n) == len, "mbstowcs measure");
            break;
        }
        size_t stored = n > len ? len + 1 : n;
        array d(stored);
        size_t r = zq_mbstowcs(d.get(), s.get(), n);
        check(r == (n > len ? len : n), "mbstowcs result");
        for (size_t i = 0; i < stored; i++)
            check(d[i] == (i < len ? static_cast<unsigned char>(s[i]) : 0), "mbstowcs units");
        break;
    }
    default: { // classes and case, on any 32-bit value
        zq_wint c = src.character();
        bool ascii = c <= 127;
        check(zq_iswdigit(c) == (ascii && c >= '0' && c <= '9' ? 8 : 0), "iswdigit");
        check(zq_iswalpha(c) == (lower(c) >= 'a' && lower(c) <= 'z' ? 1 : 0), "iswalpha");
        check(zq_iswspace(c) == ((c >= 9 && c <= 13) || c == 32 ? 256 : 0), "iswspace");
        check(zq_iswupper(c) == (c >= 'A' && c <= 'Z' ? 512 : 0), "iswupper");
        check(zq_towlower(c) == lower(c), "towlower");
        check(zq_towupper(c) == upper(c), "towupper");
        break;
    }
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider in(data, size);
    for (int calls = 0; calls < 16 && in.remaining_bytes() > 0; calls++) one_call(in);
    return 0;
}
