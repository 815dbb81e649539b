// SPDX-License-Identifier: MIT
// Floating output: zq_swprintf against glibc's swprintf, {fmt}'s format_to_n
// (16-bit units, the format a run-time string) and std::to_chars on the same
// fixed-seed doubles, of every magnitude and everyday ones.
#include <charconv>
#include <cmath>
#include <cwchar>
#include <memory>
#include <string_view>

#include <fmt/xchar.h>

#include <libwchar.h>

#include "bench.hpp"

namespace {

using benchmark::DoNotOptimize;
using benchmark::State;

// Two sets of 256 doubles are built once and shared by the rows. The table of directives holds one
// conversion in each peer's notation, and the registering lambda crosses it with the sets: 4
// directives × 2 sets × 4 peers make 32 rows. Each row hands its formatter to the timing loop,
// which prints the whole set once per iteration.
constexpr size_t count = 256;

// Magnitudes spread evenly over 1e-300 to 1e300, either sign.
std::vector<double> wide_doubles() {
    bench::rng r(11);
    std::vector<double> v;
    for (size_t i = 0; i < count; i++) {
        // Drawing the exponent, not the value, gives small and large magnitudes equal weight: a
        // draw of 2147483648, half of 2^32, gives exponent 0 and x = 1.
        const double exponent = -300.0 + 600.0 * r.next() / 4294967296.0;
        const double x = std::pow(10.0, exponent);
        v.push_back(r.below(2) ? -x : x);
    }
    return v;
}

// Prices, measurements and counts: up to 100000 with up to three decimals.
std::vector<double> everyday_doubles() {
    bench::rng r(12);
    std::vector<double> v;
    for (size_t i = 0; i < count; i++) {
        const double x = r.below(100000000) / std::pow(10.0, r.below(4));
        v.push_back(r.below(8) == 0 ? -x : x);
    }
    return v;
}

void each(State &state, const std::vector<double> &values, auto format) {
    for (auto _ : state)
        for (double v : values) DoNotOptimize(format(v));
    // One iteration is a whole pass, so the item rate counts single conversions.
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(values.size()));
}

struct directive {
    const char16_t *zq;
    const wchar_t *glibc;
    std::u16string_view fmt;
    std::chars_format style;
    // printf takes 6 when no precision is given; to_chars without one prints the shortest form
    // that reads back, so the 6 is spelled out.
    int precision;
};

const directive directives[] = {
    {u"%.17g", L"%.17g", u"{:.17g}", std::chars_format::general, 17},
    {u"%g", L"%g", u"{:g}", std::chars_format::general, 6},
    {u"%e", L"%e", u"{:e}", std::chars_format::scientific, 6},
    {u"%.3f", L"%.3f", u"{:.3f}", std::chars_format::fixed, 3},
};

const bool registered = [] {
    using bench::add;
    struct data {
        const char *name;
        std::shared_ptr<const std::vector<double>> values;
    };
    const data sets[] = {
        {"1e-300..1e300", std::make_shared<const std::vector<double>>(wide_doubles())},
        {"everyday", std::make_shared<const std::vector<double>>(everyday_doubles())},
    };
    for (const directive &d : directives) {
        for (const data &set : sets) {
            // The directives are ASCII, so narrowing them unit by unit loses nothing.
            std::string workload(d.glibc, d.glibc + std::wcslen(d.glibc));
            workload += std::string(" ") + set.name;
            // The row's closure copies this pointer, which keeps the set alive after the lambda
            // returns.
            auto values = set.values;
            add("float", workload, "zq", [=](State &s) {
                // 512 units hold the longest result: %.3f just below 1e300 takes a sign, 300
                // digits, a point and 3 decimals, 305 in all.
                zq_wchar buf[512];
                each(s, *values, [&](double v) { return zq_swprintf(buf, 512, d.zq, v); });
            });
            add("float", workload, "glibc", [=](State &s) {
                wchar_t buf[512];
                each(s, *values, [&](double v) { return swprintf(buf, 512, d.glibc, v); });
            });
            add("float", workload, "fmt", [=](State &s) {
                char16_t buf[512];
                each(s, *values,
                     [&](double v) { return fmt::format_to_n(buf, 512, d.fmt, v).size; });
            });
            add("float", workload, "std", [=](State &s) {
                char buf[512];
                each(s, *values, [&](double v) {
                    return std::to_chars(buf, buf + 512, v, d.style, d.precision).ptr;
                });
            });
        }
    }
    return true;
}();

} // namespace
