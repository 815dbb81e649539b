// SPDX-License-Identifier: MIT
// Integer parsing of everyday decimal numbers: zq_wcstol and zq_wtoi against
// glibc's wcstol on the same text as wchar_t and std::from_chars on it as
// bytes.
#include <charconv>
#include <cwchar>
#include <memory>

#include <libwchar.h>

#include "bench.hpp"

namespace {

using benchmark::DoNotOptimize;
using benchmark::State;

// 1,024 numbers of 1 to 9 digits, a quarter of them negative, one after the
// other, each terminated.
struct numbers {
    std::vector<char16_t> u;
    std::vector<wchar_t> w;
    std::vector<char> narrow;
    std::vector<size_t> start, length;
};

numbers everyday() {
    bench::rng r(5);
    numbers d;
    for (int i = 0; i < 1024; i++) {
        uint32_t limit = 10;
        for (uint32_t digits = 1 + r.below(9); digits > 1; digits--) limit *= 10;
        long long v = r.below(limit);
        if (r.below(4) == 0) v = -v;
        std::string text = std::to_string(v);
        d.start.push_back(d.u.size());
        d.length.push_back(text.size());
        for (char c : text) {
            d.u.push_back(static_cast<char16_t>(c));
            d.narrow.push_back(c);
        }
        d.u.push_back(0);
        d.narrow.push_back(0);
    }
    for (char16_t c : d.u) d.w.push_back(static_cast<wchar_t>(c));
    return d;
}

template <class F>
void each(State &state, const numbers &d, F parse) {
    for (auto _ : state) {
        long long sum = 0;
        for (size_t i = 0; i < d.start.size(); i++) sum += parse(d.start[i], d.length[i]);
        DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(d.start.size()));
}

const bool registered = [] {
    auto d = std::make_shared<const numbers>(everyday());
    bench::add("wcstol", "everyday decimal", "zq", [=](State &s) {
        each(s, *d, [&](size_t at, size_t) {
            zq_wchar *end;
            int32_t v = zq_wcstol(d->u.data() + at, &end, 10);
            DoNotOptimize(end);
            return v;
        });
    });
    bench::add("wcstol", "everyday decimal", "glibc", [=](State &s) {
        each(s, *d, [&](size_t at, size_t) {
            wchar_t *end;
            long v = wcstol(d->w.data() + at, &end, 10);
            DoNotOptimize(end);
            return v;
        });
    });
    bench::add("wcstol", "everyday decimal", "std", [=](State &s) {
        each(s, *d, [&](size_t at, size_t len) {
            int32_t v = 0;
            const char *p = d->narrow.data() + at;
            auto result = std::from_chars(p, p + len, v);
            DoNotOptimize(result.ptr);
            return v;
        });
    });
    // zq_wtoi is zq_wcstol at base 10 without the end; glibc has no wtoi, so
    // its peer is wcstol the same way.
    bench::add("wtoi", "everyday decimal", "zq", [=](State &s) {
        each(s, *d, [&](size_t at, size_t) { return zq_wtoi(d->u.data() + at); });
    });
    bench::add("wtoi", "everyday decimal", "glibc", [=](State &s) {
        each(s, *d, [&](size_t at, size_t) { return wcstol(d->w.data() + at, nullptr, 10); });
    });
    bench::add("wtoi", "everyday decimal", "std", [=](State &s) {
        each(s, *d, [&](size_t at, size_t len) {
            int32_t v = 0;
            const char *p = d->narrow.data() + at;
            std::from_chars(p, p + len, v);
            return v;
        });
    });
    return true;
}();

} // namespace
