// SPDX-License-Identifier: MIT
// Every version of the list that this CPU runs, function by function, side
// by side at a few lengths: what each version gains over the next, and what
// the dispatcher's choice is worth.  A program of its own, linked with the
// library's objects, since the versions are not exported.
#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "bench.hpp"
#include "string/versions.hpp"

namespace {

using benchmark::DoNotOptimize;
using benchmark::State;

// Two strings of n letters, terminated, equal but for their last unit (y and
// z, which occur nowhere else), the second also in upper case for the folded
// comparisons, and room for a fill of n units.
struct strings {
    explicit strings(size_t n) : a(n + 1, 0), b(n + 1, 0), c(n + 1, 0), d(n + 1, 0) {
        bench::rng r(n);
        for (size_t i = 0; i < n; i++) {
            a.p[i] = b.p[i] = static_cast<zq_wchar>('a' + r.below(24)); // a to x
            c.p[i] = static_cast<zq_wchar>(a.p[i] - 32);
        }
        if (n) a.p[n - 1] = 'y', b.p[n - 1] = c.p[n - 1] = 'z';
        a.p[n] = b.p[n] = c.p[n] = 0;
    }
    bench::buffer<zq_wchar> a, b, c, d;
};

template <class F>
void add(const char *function, size_t n, const zq::version &v, F call) {
    bench::add(
        "versions", std::string(function) + "/" + std::to_string(n), v.name,
        [n, &v, call](State &state) {
            strings s(n);
            for (auto _ : state) {
                call(v, s, n);
                benchmark::ClobberMemory();
            }
        },
        n * 4);
}

const bool registered = [] {
    for (size_t n : {size_t{16}, size_t{256}, size_t{4096}, size_t{65536}}) {
        for (const zq::version &v : zq::versions) {
            if (!zq::runs(v.needs)) continue;
            const auto keep = [](auto r) { DoNotOptimize(r); };
            add("wcslen", n, v, [=](auto &x, strings &s, size_t) { keep(x.wcslen(s.a.p)); });
            add("wcschr", n, v, [=](auto &x, strings &s, size_t) { keep(x.wcschr(s.a.p, 'y')); });
            add("wcsrchr", n, v, [=](auto &x, strings &s, size_t) { keep(x.wcsrchr(s.a.p, 'y')); });
            add("wcscmp", n, v, [=](auto &x, strings &s, size_t) { keep(x.wcscmp(s.a.p, s.b.p)); });
            add("wcsncmp", n, v,
                [=](auto &x, strings &s, size_t k) { keep(x.wcsncmp(s.a.p, s.b.p, k)); });
            add("wcsicmp", n, v, [=](auto &x, strings &s, size_t) { keep(x.wcsicmp(s.a.p, s.c.p)); });
            add("wcsnicmp", n, v,
                [=](auto &x, strings &s, size_t k) { keep(x.wcsnicmp(s.a.p, s.c.p, k)); });
            add("wmemchr", n, v,
                [=](auto &x, strings &s, size_t k) { keep(x.wmemchr(s.a.p, 'y', k)); });
            add("wmemcmp", n, v,
                [=](auto &x, strings &s, size_t k) { keep(x.wmemcmp(s.a.p, s.b.p, k)); });
            add("wmemset", n, v,
                [=](auto &x, strings &s, size_t k) { keep(x.wmemset(s.d.p, 'x', k)); });
        }
    }
    return true;
}();

} // namespace
