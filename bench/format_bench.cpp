// SPDX-License-Identifier: MIT
// Formatted output of integers, strings and a line of several directives:
// zq_swprintf against glibc's swprintf, ICU's u_snprintf, {fmt}'s format_to_n
// with a format given at run time and, for the integers, std::to_chars.
// {fmt} writes 16-bit units like zq where it can; it takes a narrow string
// only into narrow output, so the rows with one write chars.
#include <charconv>
#include <cstdarg>
#include <cwchar>
#include <memory>
#include <string_view>

#include <fmt/xchar.h>
#include <unicode/ustdio.h>

#include <libwchar.h>

#include "bench.hpp"

namespace {

using benchmark::DoNotOptimize;
using benchmark::State;

// Each row formats 256 prepared values per iteration through one library, so the peers of a
// workload are timed on the same values. Fixed-seed generators make the numbers and log lines, and
// the lambda at the end registers the rows while static objects are initialised. The timing loop
// calls the row's formatter and consumes what it returns. Generated data sits behind shared
// pointers that the closures copy, since the rows run after the registering lambda has returned.
constexpr size_t count = 256;

// Everyday ints: 1 to 9 digits, a quarter of them negative.
std::vector<int> everyday_ints() {
    bench::rng r(6);
    std::vector<int> v;
    for (size_t i = 0; i < count; i++) {
        int limit = 10;
        // Picking the length first spreads the values over all sizes; a plain draw below 10^9
        // would have nine digits nine times in ten. For digits = 3 the loop runs twice, limit is
        // 1000 and x lies in 0 to 999, so shorter numbers occur too. The largest limit, 10^9,
        // still fits an int.
        for (uint32_t digits = 1 + r.below(9); digits > 1; digits--) limit *= 10;
        int x = static_cast<int>(r.below(static_cast<uint32_t>(limit)));
        v.push_back(r.below(4) == 0 ? -x : x);
    }
    return v;
}

// Full 32-bit draws: about one in sixteen starts with a zero hex digit, so the zero fill of %08x
// gets some use as well.
std::vector<unsigned> words() {
    bench::rng r(7);
    std::vector<unsigned> v;
    for (size_t i = 0; i < count; i++) v.push_back(r.next());
    return v;
}

// The members have the types, and stand in the order, that the log line's directives consume; key
// is narrow, as %s takes it here even in the wide formats.
struct line {
    const char *key;
    int count;
    double share;
    unsigned code;
};

std::vector<line> log_lines() {
    static const char *const keys[] = {"id", "rows", "cache_hits", "requests", "bytes_out"};
    bench::rng r(8);
    std::vector<line> v;
    // Braced initialisers are evaluated left to right, so the draws reach the same members with
    // every compiler. The share runs from 0.0 to 99.9 in tenths.
    for (size_t i = 0; i < count; i++)
        v.push_back(
            {keys[r.below(5)], static_cast<int>(r.below(1000000)), r.below(1000) / 10.0, r.next()});
    return v;
}

// format must return something that depends on the conversion, a count or an end pointer, since
// that is all DoNotOptimize is given.
template <class T, class F>
void each(State &state, const std::vector<T> &values, F format) {
    for (auto _ : state)
        for (T v : values) DoNotOptimize(format(v));
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(values.size()));
}

// Each peer reads the text in its own unit width; all three must stay the same 32 characters for
// the rows to be comparable.
const char text32[] = "The quick brown fox jumps over a"; // 32 bytes
const char16_t text32_units[] = u"The quick brown fox jumps over a";
const wchar_t text32_wide[] = L"The quick brown fox jumps over a";

// {fmt} with the format as a run-time string, as a host with its own format
// strings calls it; the count is the result.
template <class... Args>
size_t fmt_format(char *buf, size_t n, std::string_view format, const Args &...args) {
    // fmt::runtime turns off the compile-time check, which a format passed in a parameter could
    // not meet. The size is that of the full output even when n cuts it short, and no terminator
    // is written.
    return fmt::format_to_n(buf, n, fmt::runtime(format), args...).size;
}
template <class... Args>
size_t fmt_format(char16_t *buf, size_t n, std::u16string_view format, const Args &...args) {
    return fmt::format_to_n(buf, n, format, args...).size;
}

// zq_vswprintf and vswprintf, reached through a caller's own variadic
// function as they are meant to be.
int zq_format(zq_wchar *buf, size_t n, const zq_wchar *format, ...) {
    // The argument list is built on each call, so the zq and glibc rows both time that along with
    // the formatting.
    va_list args;
    va_start(args, format);
    const int r = zq_vswprintf(buf, n, format, args);
    va_end(args);
    return r;
}
int glibc_format(wchar_t *buf, size_t n, const wchar_t *format, ...) {
    va_list args;
    va_start(args, format);
    const int r = vswprintf(buf, n, format, args);
    va_end(args);
    return r;
}

const bool registered = [] {
    using bench::add;
    auto ints = std::make_shared<const std::vector<int>>(everyday_ints());
    auto hex = std::make_shared<const std::vector<unsigned>>(words());

    add("swprintf", "%d", "zq", [=](State &s) {
        zq_wchar buf[64];
        each(s, *ints, [&](int v) { return zq_swprintf(buf, 64, u"%d", v); });
    });
    add("swprintf", "%d", "glibc", [=](State &s) {
        wchar_t buf[64];
        each(s, *ints, [&](int v) { return swprintf(buf, 64, L"%d", v); });
    });
    add("swprintf", "%d", "icu", [=](State &s) {
        UChar buf[64];
        // ICU takes a narrow format here though it writes UChar units.
        each(s, *ints, [&](int v) { return u_snprintf(buf, 64, "%d", v); });
    });
    add("swprintf", "%d", "fmt", [=](State &s) {
        char16_t buf[64];
        each(s, *ints, [&](int v) { return fmt_format(buf, 64, u"{}", v); });
    });
    add("swprintf", "%d", "std", [=](State &s) {
        char buf[64];
        each(s, *ints, [&](int v) { return std::to_chars(buf, buf + 64, v).ptr; });
    });

    add("swprintf", "%08x", "zq", [=](State &s) {
        zq_wchar buf[64];
        each(s, *hex, [&](unsigned v) { return zq_swprintf(buf, 64, u"%08x", v); });
    });
    add("swprintf", "%08x", "glibc", [=](State &s) {
        wchar_t buf[64];
        each(s, *hex, [&](unsigned v) { return swprintf(buf, 64, L"%08x", v); });
    });
    add("swprintf", "%08x", "icu", [=](State &s) {
        UChar buf[64];
        each(s, *hex, [&](unsigned v) { return u_snprintf(buf, 64, "%08x", v); });
    });
    add("swprintf", "%08x", "fmt", [=](State &s) {
        char16_t buf[64];
        each(s, *hex, [&](unsigned v) { return fmt_format(buf, 64, u"{:08x}", v); });
    });
    // to_chars has no zero fill; it stands for the digits alone.
    add("swprintf", "%08x", "std", [=](State &s) {
        char buf[64];
        each(s, *hex, [&](unsigned v) { return std::to_chars(buf, buf + 64, v, 16).ptr; });
    });

    add("swprintf", "%s of 32 bytes", "zq", [=](State &s) {
        zq_wchar buf[64];
        // The same pointer 256 times lets the string rows use the common loop and item count. The
        // vector is filled before the timed loop starts.
        std::vector<const char *> v(count, text32);
        each(s, v, [&](const char *p) { return zq_swprintf(buf, 64, u"%s", p); });
    });
    add("swprintf", "%s of 32 bytes", "glibc", [=](State &s) {
        wchar_t buf[64];
        std::vector<const char *> v(count, text32);
        each(s, v, [&](const char *p) { return swprintf(buf, 64, L"%s", p); });
    });
    add("swprintf", "%s of 32 bytes", "icu", [=](State &s) {
        UChar buf[64];
        std::vector<const char *> v(count, text32);
        each(s, v, [&](const char *p) { return u_snprintf(buf, 64, "%s", p); });
    });
    add("swprintf", "%s of 32 bytes", "fmt", [=](State &s) {
        char buf[64];
        std::vector<const char *> v(count, text32);
        each(s, v, [&](const char *p) { return fmt_format(buf, 64, "{}", p); });
    });

    add("swprintf", "%ls of 32 units", "zq", [=](State &s) {
        zq_wchar buf[64];
        std::vector<const char16_t *> v(count, text32_units);
        each(s, v, [&](const char16_t *p) { return zq_swprintf(buf, 64, u"%ls", p); });
    });
    add("swprintf", "%ls of 32 units", "glibc", [=](State &s) {
        wchar_t buf[64];
        std::vector<const wchar_t *> v(count, text32_wide);
        each(s, v, [&](const wchar_t *p) { return swprintf(buf, 64, L"%ls", p); });
    });
    add("swprintf", "%ls of 32 units", "icu", [=](State &s) {
        UChar buf[64];
        std::vector<const UChar *> v(count, text32_units);
        // ICU spells the directive for a UChar string %S; its %s takes a narrow one.
        each(s, v, [&](const UChar *p) { return u_snprintf(buf, 64, "%S", p); });
    });
    add("swprintf", "%ls of 32 units", "fmt", [=](State &s) {
        char16_t buf[64];
        std::vector<const char16_t *> v(count, text32_units);
        // The view is built inside the timed call, so finding the terminator counts here as it
        // does for the peers given a bare pointer.
        each(s, v,
             [&](const char16_t *p) { return fmt_format(buf, 64, u"{}", std::u16string_view(p)); });
    });

    add("vswprintf", "%d %s", "zq", [=](State &s) {
        zq_wchar buf[64];
        each(s, *ints, [&](int v) { return zq_format(buf, 64, u"%d %s", v, "abc"); });
    });
    add("vswprintf", "%d %s", "glibc", [=](State &s) {
        wchar_t buf[64];
        each(s, *ints, [&](int v) { return glibc_format(buf, 64, L"%d %s", v, "abc"); });
    });
    add("vswprintf", "%d %s", "fmt", [=](State &s) {
        char buf[64];
        // The variadic template takes the arguments directly, so this row has no va_list step.
        each(s, *ints, [&](int v) { return fmt_format(buf, 64, "{} {}", v, "abc"); });
    });

    // A log line: a key, a count, a share and a code.
    auto lines = std::make_shared<const std::vector<line>>(log_lines());
    // %% counts as one of the five directives. The longest line is 36 units: key 10, count 6,
    // share 5, code 8 and 7 of fixed text, newline included.
    add("swprintf", "line of 5 directives", "zq", [=](State &s) {
        zq_wchar buf[128];
        each(s, *lines, [&](const line &l) {
            return zq_swprintf(buf, 128, u"%s=%d (%5.1f%%) %x\n", l.key, l.count, l.share, l.code);
        });
    });
    add("swprintf", "line of 5 directives", "glibc", [=](State &s) {
        wchar_t buf[128];
        each(s, *lines, [&](const line &l) {
            return swprintf(buf, 128, L"%s=%d (%5.1f%%) %x\n", l.key, l.count, l.share, l.code);
        });
    });
    add("swprintf", "line of 5 directives", "icu", [=](State &s) {
        UChar buf[128];
        each(s, *lines, [&](const line &l) {
            return u_snprintf(buf, 128, "%s=%d (%5.1f%%) %x\n", l.key, l.count, l.share, l.code);
        });
    });
    add("swprintf", "line of 5 directives", "fmt", [=](State &s) {
        char buf[128];
        each(s, *lines, [&](const line &l) {
            // A percent sign is plain text to {fmt}, so the single % here prints what %% prints
            // for the others.
            return fmt_format(buf, 128, "{}={} ({:5.1f}%) {:x}\n", l.key, l.count, l.share, l.code);
        });
    });
    return true;
}();

} // namespace
