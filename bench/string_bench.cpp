// SPDX-License-Identifier: MIT
// Strings, blocks, classes and narrow text: zq against ICU and glibc's wide
// functions on the same units.  Each workload puts what is sought at the
// end, so every function walks the whole text.
#include <cstring>
#include <cwchar>
#include <cwctype>
#include <memory>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <libwchar.h>

#include "bench.hpp"

namespace {

using benchmark::DoNotOptimize;
using benchmark::State;

// n units of lower-case letters 'a' to 'y' ending with `last`, terminated,
// in both unit types; `narrow` holds the same text as bytes.
struct text {
    std::vector<char16_t> u;
    std::vector<wchar_t> w;
    std::vector<char> narrow;
};

text letters(size_t n, uint64_t seed, char16_t last) {
    bench::rng r(seed);
    text t;
    for (size_t i = 0; i + 1 < n; i++) t.u.push_back(static_cast<char16_t>('a' + r.below(25)));
    t.u.push_back(last);
    t.u.push_back(0);
    for (char16_t c : t.u) {
        t.w.push_back(static_cast<wchar_t>(c));
        t.narrow.push_back(static_cast<char>(c));
    }
    return t;
}

text upper(text t) {
    for (auto &c : t.u)
        if (c >= 'a' && c <= 'z') c = static_cast<char16_t>(c - 32);
    for (auto &c : t.w)
        if (c >= 'a' && c <= 'z') c -= 32;
    return t;
}

// Runs body once per iteration and counts n units per iteration.
template <class F>
void units(State &state, size_t n, F body) {
    for (auto _ : state) body();
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(n));
}

struct pair_of_texts {
    text a, b, a_upper_b; // b and a_upper_b differ from a in the last unit
};

void add_sized(size_t n) {
    using bench::add;
    const std::string w = std::to_string(n);
    auto one = std::make_shared<const text>(letters(n, 1, u'z'));
    auto two = std::make_shared<pair_of_texts>();
    two->a = letters(n, 2, u'y');
    two->b = letters(n, 2, u'z');
    two->a_upper_b = upper(two->b);

    add("wcslen", w, "zq", [=](State &s) {
        const char16_t *p = one->u.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            DoNotOptimize(zq_wcslen(p));
        });
    });
    add("wcslen", w, "glibc", [=](State &s) {
        const wchar_t *p = one->w.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            DoNotOptimize(wcslen(p));
        });
    });
    add("wcslen", w, "icu", [=](State &s) {
        const UChar *p = one->u.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            DoNotOptimize(u_strlen(p));
        });
    });

    add("wcschr", w, "zq", [=](State &s) {
        const char16_t *p = one->u.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            DoNotOptimize(zq_wcschr(p, u'z'));
        });
    });
    add("wcschr", w, "glibc", [=](State &s) {
        const wchar_t *p = one->w.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            DoNotOptimize(wcschr(p, L'z'));
        });
    });
    add("wcschr", w, "icu", [=](State &s) {
        const UChar *p = one->u.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            DoNotOptimize(u_strchr(p, u'z'));
        });
    });

    add("wcsrchr", w, "zq", [=](State &s) {
        const char16_t *p = one->u.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            DoNotOptimize(zq_wcsrchr(p, u'z'));
        });
    });
    add("wcsrchr", w, "glibc", [=](State &s) {
        const wchar_t *p = one->w.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            DoNotOptimize(wcsrchr(p, L'z'));
        });
    });
    add("wcsrchr", w, "icu", [=](State &s) {
        const UChar *p = one->u.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            DoNotOptimize(u_strrchr(p, u'z'));
        });
    });

    add("wmemchr", w, "zq", [=](State &s) {
        const char16_t *p = one->u.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            DoNotOptimize(zq_wmemchr(p, u'z', n));
        });
    });
    add("wmemchr", w, "glibc", [=](State &s) {
        const wchar_t *p = one->w.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            DoNotOptimize(wmemchr(p, L'z', n));
        });
    });
    add("wmemchr", w, "icu", [=](State &s) {
        const UChar *p = one->u.data();
        auto count = static_cast<int32_t>(n);
        units(s, n, [&] {
            DoNotOptimize(p);
            DoNotOptimize(u_memchr(p, u'z', count));
        });
    });

    add("wcscmp", w, "zq", [=](State &s) {
        const char16_t *a = two->a.u.data(), *b = two->b.u.data();
        units(s, n, [&] {
            DoNotOptimize(a);
            DoNotOptimize(zq_wcscmp(a, b));
        });
    });
    add("wcscmp", w, "glibc", [=](State &s) {
        const wchar_t *a = two->a.w.data(), *b = two->b.w.data();
        units(s, n, [&] {
            DoNotOptimize(a);
            DoNotOptimize(wcscmp(a, b));
        });
    });
    add("wcscmp", w, "icu", [=](State &s) {
        const UChar *a = two->a.u.data(), *b = two->b.u.data();
        units(s, n, [&] {
            DoNotOptimize(a);
            DoNotOptimize(u_strcmp(a, b));
        });
    });

    add("wmemcmp", w, "zq", [=](State &s) {
        const char16_t *a = two->a.u.data(), *b = two->b.u.data();
        units(s, n, [&] {
            DoNotOptimize(a);
            DoNotOptimize(zq_wmemcmp(a, b, n));
        });
    });
    add("wmemcmp", w, "glibc", [=](State &s) {
        const wchar_t *a = two->a.w.data(), *b = two->b.w.data();
        units(s, n, [&] {
            DoNotOptimize(a);
            DoNotOptimize(wmemcmp(a, b, n));
        });
    });
    add("wmemcmp", w, "icu", [=](State &s) {
        const UChar *a = two->a.u.data(), *b = two->b.u.data();
        auto count = static_cast<int32_t>(n);
        units(s, n, [&] {
            DoNotOptimize(a);
            DoNotOptimize(u_memcmp(a, b, count));
        });
    });

    add("wcsicmp", w, "zq", [=](State &s) {
        const char16_t *a = two->a.u.data(), *b = two->a_upper_b.u.data();
        units(s, n, [&] {
            DoNotOptimize(a);
            DoNotOptimize(zq_wcsicmp(a, b));
        });
    });
    add("wcsicmp", w, "glibc", [=](State &s) {
        const wchar_t *a = two->a.w.data(), *b = two->a_upper_b.w.data();
        units(s, n, [&] {
            DoNotOptimize(a);
            DoNotOptimize(wcscasecmp(a, b));
        });
    });
    add("wcsicmp", w, "icu", [=](State &s) {
        const UChar *a = two->a.u.data(), *b = two->a_upper_b.u.data();
        units(s, n, [&] {
            DoNotOptimize(a);
            DoNotOptimize(u_strcasecmp(a, b, U_FOLD_CASE_DEFAULT));
        });
    });

    add("wcscpy", w, "zq", [=](State &s) {
        std::vector<char16_t> dst(n + 1);
        const char16_t *src = one->u.data();
        units(s, n, [&] {
            DoNotOptimize(src);
            DoNotOptimize(zq_wcscpy(dst.data(), src));
            benchmark::ClobberMemory();
        });
    });
    add("wcscpy", w, "glibc", [=](State &s) {
        std::vector<wchar_t> dst(n + 1);
        const wchar_t *src = one->w.data();
        units(s, n, [&] {
            DoNotOptimize(src);
            DoNotOptimize(wcscpy(dst.data(), src));
            benchmark::ClobberMemory();
        });
    });
    add("wcscpy", w, "icu", [=](State &s) {
        std::vector<UChar> dst(n + 1);
        const UChar *src = one->u.data();
        units(s, n, [&] {
            DoNotOptimize(src);
            DoNotOptimize(u_strcpy(dst.data(), src));
            benchmark::ClobberMemory();
        });
    });

    add("wmemcpy", w, "zq", [=](State &s) {
        std::vector<char16_t> dst(n);
        const char16_t *src = one->u.data();
        units(s, n, [&] {
            DoNotOptimize(src);
            DoNotOptimize(zq_wmemcpy(dst.data(), src, n));
            benchmark::ClobberMemory();
        });
    });
    add("wmemcpy", w, "glibc", [=](State &s) {
        std::vector<wchar_t> dst(n);
        const wchar_t *src = one->w.data();
        units(s, n, [&] {
            DoNotOptimize(src);
            DoNotOptimize(wmemcpy(dst.data(), src, n));
            benchmark::ClobberMemory();
        });
    });
    add("wmemcpy", w, "icu", [=](State &s) {
        std::vector<UChar> dst(n);
        const UChar *src = one->u.data();
        auto count = static_cast<int32_t>(n);
        units(s, n, [&] {
            DoNotOptimize(src);
            DoNotOptimize(u_memcpy(dst.data(), src, count));
            benchmark::ClobberMemory();
        });
    });

    add("wmemset", w, "zq", [=](State &s) {
        std::vector<char16_t> dst(n);
        char16_t *p = dst.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            DoNotOptimize(zq_wmemset(p, u'x', n));
            benchmark::ClobberMemory();
        });
    });
    add("wmemset", w, "glibc", [=](State &s) {
        std::vector<wchar_t> dst(n);
        wchar_t *p = dst.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            DoNotOptimize(wmemset(p, L'x', n));
            benchmark::ClobberMemory();
        });
    });
    add("wmemset", w, "icu", [=](State &s) {
        std::vector<UChar> dst(n);
        UChar *p = dst.data();
        auto count = static_cast<int32_t>(n);
        units(s, n, [&] {
            DoNotOptimize(p);
            DoNotOptimize(u_memset(p, u'x', count));
            benchmark::ClobberMemory();
        });
    });
}

// The sought string at the end of a haystack of 4,096 units.
//  near-miss: the haystack repeats the needle's first seven units followed by
//             a unit that is not its eighth, so nearly every start matches
//             for seven units;
//  worst:     a haystack of one unit repeated, a needle of that unit repeated
//             with a different last unit.
struct search_case {
    text haystack, needle;
};

search_case near_miss() {
    const char16_t needle[] = u"abcdefgh";
    search_case c;
    const size_t n = 4096;
    auto &h = c.haystack.u;
    while (h.size() < n - 8) {
        h.insert(h.end(), needle, needle + 7);
        h.push_back(u'x');
    }
    h.insert(h.end(), needle, needle + 8);
    c.needle.u.assign(needle, needle + 8);
    return c;
}

search_case worst() {
    search_case c;
    const size_t n = 4096;
    c.haystack.u.assign(n - 1, u'a');
    c.haystack.u.push_back(u'b');
    c.needle.u.assign(7, u'a');
    c.needle.u.push_back(u'b');
    return c;
}

// Random text over two letters with no run of four b, and a 13-unit needle
// that holds one: the first units match often, the needle never does.
search_case binary() {
    bench::rng r(8);
    search_case c;
    size_t run = 0;
    for (size_t i = 0; i < 4096; i++) {
        const bool b = run < 3 && r.below(2);
        run = b ? run + 1 : 0;
        c.haystack.u.push_back(b ? u'b' : u'a');
    }
    const char16_t needle[] = u"abbabaabbbbab";
    c.needle.u.assign(needle, needle + 13);
    return c;
}

void add_search(const char *workload, search_case c) {
    using bench::add;
    auto d = std::make_shared<search_case>(std::move(c));
    for (text *t : {&d->haystack, &d->needle}) {
        t->u.push_back(0);
        for (char16_t u : t->u) t->w.push_back(static_cast<wchar_t>(u));
    }
    const size_t n = d->haystack.u.size() - 1;
    add("wcsstr", workload, "zq", [=](State &s) {
        const char16_t *h = d->haystack.u.data(), *nd = d->needle.u.data();
        units(s, n, [&] {
            DoNotOptimize(h);
            DoNotOptimize(zq_wcsstr(h, nd));
        });
    });
    add("wcsstr", workload, "glibc", [=](State &s) {
        const wchar_t *h = d->haystack.w.data(), *nd = d->needle.w.data();
        units(s, n, [&] {
            DoNotOptimize(h);
            DoNotOptimize(wcsstr(h, nd));
        });
    });
    add("wcsstr", workload, "icu", [=](State &s) {
        const UChar *h = d->haystack.u.data(), *nd = d->needle.u.data();
        units(s, n, [&] {
            DoNotOptimize(h);
            DoNotOptimize(u_strstr(h, nd));
        });
    });
}

// Case maps and narrow-to-wide conversion over 4,096 units.
void add_others() {
    using bench::add;
    const size_t n = 4096;
    auto d = std::make_shared<const text>(upper(letters(n, 3, u'Z')));
    add("towlower", "4096", "zq", [=](State &s) {
        const char16_t *p = d->u.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            zq_wint sum = 0;
            for (size_t i = 0; i < n; i++) sum += zq_towlower(p[i]);
            DoNotOptimize(sum);
        });
    });
    add("towlower", "4096", "glibc", [=](State &s) {
        const wchar_t *p = d->w.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            wint_t sum = 0;
            for (size_t i = 0; i < n; i++) sum += towlower(static_cast<wint_t>(p[i]));
            DoNotOptimize(sum);
        });
    });
    add("towlower", "4096", "icu", [=](State &s) {
        const UChar *p = d->u.data();
        units(s, n, [&] {
            DoNotOptimize(p);
            UChar32 sum = 0;
            for (size_t i = 0; i < n; i++) sum += u_tolower(p[i]);
            DoNotOptimize(sum);
        });
    });

    add("mbstowcs", "4096", "zq", [=](State &s) {
        std::vector<char16_t> dst(n + 1);
        const char *src = d->narrow.data();
        units(s, n, [&] {
            DoNotOptimize(src);
            DoNotOptimize(zq_mbstowcs(dst.data(), src, n + 1));
            benchmark::ClobberMemory();
        });
    });
    add("mbstowcs", "4096", "glibc", [=](State &s) {
        std::vector<wchar_t> dst(n + 1);
        const char *src = d->narrow.data();
        units(s, n, [&] {
            DoNotOptimize(src);
            DoNotOptimize(mbstowcs(dst.data(), src, n + 1));
            benchmark::ClobberMemory();
        });
    });
    add("mbstowcs", "4096", "icu", [=](State &s) {
        std::vector<UChar> dst(n + 1);
        const char *src = d->narrow.data();
        units(s, n, [&] {
            DoNotOptimize(src);
            u_charsToUChars(src, dst.data(), static_cast<int32_t>(n + 1));
            benchmark::ClobberMemory();
        });
    });
}

const bool registered = [] {
    for (size_t n : {size_t{16}, size_t{256}, size_t{4096}}) add_sized(n);
    add_search("near-miss", near_miss());
    add_search("worst", worst());
    add_search("binary", binary());
    add_others();
    return true;
}();

} // namespace
