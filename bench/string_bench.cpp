// SPDX-License-Identifier: MIT
// The string and block functions at every length, against glibc's wide
// functions and ICU on the same units: aligned, both pointers at 2 mod 4,
// with the second pointer at other offsets within its line, and from odd
// addresses.  Each workload puts
// what decides the result at the end, so every function walks the whole
// text; counted functions run with the count at the length and at eight
// times it.
#include <algorithm>
#include <cstring>
#include <cwchar>
#include <memory>

#include <unicode/uchar.h>
#include <unicode/ustring.h>

#include <libwchar.h>

#include "bench.hpp"

namespace {

using benchmark::DoNotOptimize;
using benchmark::State;

// The three implementations under one set of names.
struct zq {
    using unit = char16_t;
    static constexpr const char *name = "zq";
    static size_t wcslen(const unit *s) { return zq_wcslen(s); }
    static unit *wcscpy(unit *d, const unit *s) { return zq_wcscpy(d, s); }
    static unit *wcsncpy(unit *d, const unit *s, size_t n) { return zq_wcsncpy(d, s, n); }
    static unit *wcscat(unit *d, const unit *s) { return zq_wcscat(d, s); }
    static unit *wcsncat(unit *d, const unit *s, size_t n) { return zq_wcsncat(d, s, n); }
    static int wcscmp(const unit *a, const unit *b) { return zq_wcscmp(a, b); }
    static int wcsncmp(const unit *a, const unit *b, size_t n) { return zq_wcsncmp(a, b, n); }
    static int wcsicmp(const unit *a, const unit *b) { return zq_wcsicmp(a, b); }
    static int wcsnicmp(const unit *a, const unit *b, size_t n) { return zq_wcsnicmp(a, b, n); }
    static unit *wcschr(const unit *s, unit c) { return zq_wcschr(s, c); }
    static unit *wcsrchr(const unit *s, unit c) { return zq_wcsrchr(s, c); }
    static unit *wcsstr(const unit *h, const unit *n) { return zq_wcsstr(h, n); }
    static unit *wcstok(unit *s, const unit *d, unit **save) { return zq_wcstok(s, d, save); }
    static unit *wmemchr(const unit *s, unit c, size_t n) { return zq_wmemchr(s, c, n); }
    static int wmemcmp(const unit *a, const unit *b, size_t n) { return zq_wmemcmp(a, b, n); }
    static unit *wmemset(unit *d, unit c, size_t n) { return zq_wmemset(d, c, n); }
    static unit *wmemmove(unit *d, const unit *s, size_t n) { return zq_wmemmove(d, s, n); }
    static unit *wmemcpy(unit *d, const unit *s, size_t n) { return zq_wmemcpy(d, s, n); }
    static size_t mbstowcs(unit *d, const char *s, size_t n) { return zq_mbstowcs(d, s, n); }
};

struct glibc {
    using unit = wchar_t;
    static constexpr const char *name = "glibc";
    static size_t wcslen(const unit *s) { return ::wcslen(s); }
    static unit *wcscpy(unit *d, const unit *s) { return ::wcscpy(d, s); }
    static unit *wcsncpy(unit *d, const unit *s, size_t n) { return ::wcsncpy(d, s, n); }
    static unit *wcscat(unit *d, const unit *s) { return ::wcscat(d, s); }
    static unit *wcsncat(unit *d, const unit *s, size_t n) { return ::wcsncat(d, s, n); }
    static int wcscmp(const unit *a, const unit *b) { return ::wcscmp(a, b); }
    static int wcsncmp(const unit *a, const unit *b, size_t n) { return ::wcsncmp(a, b, n); }
    static int wcsicmp(const unit *a, const unit *b) { return ::wcscasecmp(a, b); }
    static int wcsnicmp(const unit *a, const unit *b, size_t n) { return ::wcsncasecmp(a, b, n); }
    static const unit *wcschr(const unit *s, unit c) { return ::wcschr(s, c); }
    static const unit *wcsrchr(const unit *s, unit c) { return ::wcsrchr(s, c); }
    static const unit *wcsstr(const unit *h, const unit *n) { return ::wcsstr(h, n); }
    static unit *wcstok(unit *s, const unit *d, unit **save) { return ::wcstok(s, d, save); }
    static const unit *wmemchr(const unit *s, unit c, size_t n) { return ::wmemchr(s, c, n); }
    static int wmemcmp(const unit *a, const unit *b, size_t n) { return ::wmemcmp(a, b, n); }
    static unit *wmemset(unit *d, unit c, size_t n) { return ::wmemset(d, c, n); }
    static unit *wmemmove(unit *d, const unit *s, size_t n) { return ::wmemmove(d, s, n); }
    static unit *wmemcpy(unit *d, const unit *s, size_t n) { return ::wmemcpy(d, s, n); }
    static size_t mbstowcs(unit *d, const char *s, size_t n) { return ::mbstowcs(d, s, n); }
};

struct icu {
    using unit = UChar;
    static constexpr const char *name = "icu";
    static int32_t count(size_t n) { return static_cast<int32_t>(std::min<size_t>(n, INT32_MAX)); }
    static size_t wcslen(const unit *s) { return static_cast<size_t>(u_strlen(s)); }
    static unit *wcscpy(unit *d, const unit *s) { return u_strcpy(d, s); }
    static unit *wcsncpy(unit *d, const unit *s, size_t n) { return u_strncpy(d, s, count(n)); }
    static unit *wcscat(unit *d, const unit *s) { return u_strcat(d, s); }
    static unit *wcsncat(unit *d, const unit *s, size_t n) { return u_strncat(d, s, count(n)); }
    static int wcscmp(const unit *a, const unit *b) { return u_strcmp(a, b); }
    static int wcsncmp(const unit *a, const unit *b, size_t n) { return u_strncmp(a, b, count(n)); }
    static int wcsicmp(const unit *a, const unit *b) {
        return u_strcasecmp(a, b, U_FOLD_CASE_DEFAULT);
    }
    static int wcsnicmp(const unit *a, const unit *b, size_t n) {
        return u_strncasecmp(a, b, count(n), U_FOLD_CASE_DEFAULT);
    }
    static unit *wcschr(const unit *s, unit c) { return u_strchr(s, c); }
    static unit *wcsrchr(const unit *s, unit c) { return u_strrchr(s, c); }
    static unit *wcsstr(const unit *h, const unit *n) { return u_strstr(h, n); }
    static unit *wcstok(unit *s, const unit *d, unit **save) { return u_strtok_r(s, d, save); }
    static unit *wmemchr(const unit *s, unit c, size_t n) { return u_memchr(s, c, count(n)); }
    static int wmemcmp(const unit *a, const unit *b, size_t n) { return u_memcmp(a, b, count(n)); }
    static unit *wmemset(unit *d, unit c, size_t n) { return u_memset(d, c, count(n)); }
    static unit *wmemmove(unit *d, const unit *s, size_t n) { return u_memmove(d, s, count(n)); }
    static unit *wmemcpy(unit *d, const unit *s, size_t n) { return u_memcpy(d, s, count(n)); }
    static size_t mbstowcs(unit *d, const char *s, size_t n) {
        u_charsToUChars(s, d, count(n));
        return n;
    }
};

// How a workload's units are laid out.
enum class shape {
    letters,  // a: 'a' to 'y' ending in 'z'
    frequent, // a: 'a' to 'd', so 'a' is every fourth unit or so
    pair,     // a and b: equal letters, a ending in 'y' and b in 'z'
    folded,   // as pair with b in upper case, and e: b as it was
    copy,     // b: letters; d: room for them or the count
    append,   // b: letters; d: a string of as many letters, room after it
    fill,     // d: room for the count
    random,   // a: any units but 0; the sought string: a's last 8 units
    near,     // a: the needle's first seven units and one other, again and again
    worst,    // a: one unit, then another; the needle: the first seven times, then the other
    binary,   // a: 'a' and 'b' with no run of four 'b'; a 13-unit needle holding one
    tokens,   // a: words of 1 to 6 letters between spaces and commas
    narrow,   // the text of letters as bytes
};

// One workload: its shape, the length of its text, the count the counted
// functions get, and where within their lines the pointers stand (in bytes,
// for 16-bit units; glibc's 32-bit units get the same offsets in units).
struct layout {
    shape form;
    size_t n, count;
    size_t offset_a, offset_b;
};

template <class U>
size_t offset_for(size_t bytes) {
    return sizeof(U) == 2 ? bytes : bytes / 2 * sizeof(U);
}

std::vector<char16_t> units_of(const layout &l, uint64_t seed) {
    bench::rng r(seed);
    std::vector<char16_t> t;
    const size_t n = l.n;
    const auto letter = [&](uint32_t kinds) { return static_cast<char16_t>('a' + r.below(kinds)); };
    switch (l.form) {
    case shape::frequent:
        for (size_t i = 0; i < n; i++) t.push_back(letter(4));
        break;
    case shape::random:
        for (size_t i = 0; i < n; i++) t.push_back(static_cast<char16_t>(1 + r.below(0xFFFF)));
        break;
    case shape::near:
        for (size_t i = 0; i < n; i++) t.push_back(i % 8 == 7 ? u'x' : u"abcdefg"[i % 8]);
        if (n >= 8) std::copy_n(u"abcdefgh", 8, t.end() - 8);
        break;
    case shape::worst:
        t.assign(n, u'a');
        if (n) t.back() = u'b';
        break;
    case shape::binary:
        for (size_t i = 0, run = 0; i < n; i++) {
            const bool b = run < 3 && r.below(2);
            run = b ? run + 1 : 0;
            t.push_back(b ? u'b' : u'a');
        }
        break;
    case shape::tokens:
        while (t.size() < n) {
            for (uint32_t k = 1 + r.below(6); k && t.size() < n; k--) t.push_back(letter(26));
            if (t.size() < n) t.push_back(r.below(4) ? u' ' : u',');
        }
        break;
    default:
        for (size_t i = 0; i + 1 < n; i++) t.push_back(letter(25));
        if (n) t.push_back(u'z');
    }
    return t;
}

// The operands of one workload in the unit type U, built for each run.
template <class U>
struct operands {
    explicit operands(const layout &l)
        : n(l.n), count(l.count), text(units_of(l, 1 + static_cast<uint64_t>(l.form))),
          a(std::max(l.count, l.n) + 1, offset_for<U>(l.offset_a)),
          b(std::max(l.count, l.n) + 1, offset_for<U>(l.offset_b)),
          e(l.n + 1, offset_for<U>(l.offset_b)),
          d(destination(l), offset_for<U>(l.offset_a)) {
        place(a.p, text);
        if (l.form == shape::pair || l.form == shape::folded) {
            if (n) a.p[n - 1] = 'y';
            place(b.p, text);
        }
        if (l.form == shape::folded) {
            place(e.p, text);
            for (size_t i = 0; i < n; i++) b.p[i] = static_cast<U>(b.p[i] - 32);
        }
        if (l.form == shape::copy || l.form == shape::append) place(b.p, text);
        // The destination's pages in memory before the clock runs.
        std::fill_n(d.p, destination(l), U{'.'});
        if (l.form == shape::append) place(d.p, text);
        if (l.form == shape::random || l.form == shape::binary || l.form == shape::near ||
            l.form == shape::worst) {
            std::vector<char16_t> sought;
            if (l.form == shape::random)
                sought.assign(text.end() - static_cast<std::ptrdiff_t>(std::min<size_t>(n, 8)), text.end());
            else if (l.form == shape::binary)
                sought.assign(u"abbabaabbbbab", u"abbabaabbbbab" + 13);
            else if (l.form == shape::near)
                sought.assign(u"abcdefgh", u"abcdefgh" + 8);
            else
                sought.assign(u"aaaaaaab", u"aaaaaaab" + 8);
            for (char16_t c : sought) needle.push_back(c);
            needle.push_back(0);
        }
        if (l.form == shape::tokens) {
            work.assign(a.p, a.p + n + 1);
            delimiters = {' ', ',', 0};
        }
        if (l.form == shape::narrow) {
            for (char16_t c : text) bytes.push_back(static_cast<char>(c));
            bytes.push_back(0);
        }
    }

    static size_t destination(const layout &l) {
        return (l.form == shape::append ? l.n : 0) + std::max(l.n, l.count) + 1;
    }

    static void place(U *p, const std::vector<char16_t> &t) {
        std::copy(t.begin(), t.end(), p);
        p[t.size()] = 0;
    }

    size_t n, count;
    std::vector<char16_t> text;
    bench::buffer<U> a, b, e, d;
    std::vector<U> needle, work, delimiters;
    std::vector<char> bytes;
};

using bench::op;
using bench::step;

constexpr size_t unit_bytes = sizeof(char16_t);

// The limits: the vector steps over the same bytes as a row.
std::vector<step> no_limit(const layout &) {
    return {};
}
std::vector<step> read_a(const layout &l) {
    return {{op::read, l.n * unit_bytes, l.offset_a, 0}};
}
std::vector<step> read_both(const layout &l) {
    return {{op::read2, l.n * unit_bytes, l.offset_a, l.offset_b}};
}
std::vector<step> copy_string(const layout &l) {
    return {{op::copy, (l.n + 1) * unit_bytes, l.offset_a, l.offset_b}};
}
std::vector<step> copy_count(const layout &l) {
    return {{op::copy, l.count * unit_bytes, l.offset_a, l.offset_b}};
}
// wcsncpy: the string, then a fill up to the count.
std::vector<step> copy_pad(const layout &l) {
    if (l.count <= l.n) return copy_count(l);
    return {{op::copy, (l.n + 1) * unit_bytes, l.offset_a, l.offset_b},
            {op::fill, (l.count - l.n - 1) * unit_bytes, l.offset_a, 0}};
}
// wcscat, wcsncat: the destination read, the source copied after it.
std::vector<step> append(const layout &l) {
    const size_t copied = (l.count ? std::min(l.n, l.count) : l.n) + 1;
    return {{op::read, l.n * unit_bytes, l.offset_a, 0},
            {op::copy, copied * unit_bytes, l.offset_a, l.offset_b}};
}
std::vector<step> fill_count(const layout &l) {
    return {{op::fill, l.count * unit_bytes, l.offset_a, 0}};
}

// Where a row's pointers are placed besides the aligned case.
enum class places { aligned, one, two };

struct row {
    const char *function;
    shape form;
    size_t factor; // the count is the length times this (1 or 8); 0: no count
    places where;
    std::vector<step> (*limit)(const layout &);
};

constexpr size_t lengths[] = {0, 1, 3, 7, 15, 16, 31, 63, 64, 255, 256, 1000, 4096, 65536, 1048576};
// The lengths at which the pointers are also placed off their lines.
constexpr size_t placed_lengths[] = {16, 63, 256, 1000, 4096, 65536};
constexpr size_t skews[] = {2, 6, 30, 62};

// The name of a skew: "s30/".  (Built by appending: g++ 12 warns wrongly
// about a string literal plus a string.)
std::string skewed(size_t s) {
    std::string name(1, 's');
    name += std::to_string(s);
    name += '/';
    return name;
}

template <class P, class Body>
void run(State &state, const layout &l, Body body) {
    operands<typename P::unit> o(l);
    for (auto _ : state) {
        body(P{}, o);
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(l.n));
}

// Registers the row at every length and placement, for each peer; `also`
// names a zq function whose time on the same text is shown beside the row
// (null: none) and `other` runs it.
template <class Body, class Other>
void add_row(const row &r, Body body, const char *also, Other other) {
    struct placed {
        std::string name;
        size_t offset_a, offset_b;
        bool icu;
    };
    for (size_t factor : {size_t{1}, size_t{8}}) {
        if (factor == 8 && r.factor != 8) continue;
        std::string family = r.function;
        if (factor == 8) family += "/8x";
        std::vector<std::pair<size_t, placed>> cases;
        for (size_t n : lengths) cases.push_back({n, {"", 0, 0, true}});
        for (size_t n : placed_lengths) {
            if (r.where == places::two) {
                // Both pointers at 2 mod 4: a vector path that wants 4-byte
                // alignment and falls back to the plain loop shows here.
                cases.push_back({n, {"both2/", 2, 2, false}});
                for (size_t s : skews) cases.push_back({n, {skewed(s), 0, s, false}});
                cases.push_back({n, {"odd/", 0, 1, false}});
            }
            if (r.where == places::one) cases.push_back({n, {"odd/", 1, 0, false}});
        }
        for (const auto &[n, p] : cases) {
            const layout l{r.form, n, r.factor ? n * factor : 0, p.offset_a, p.offset_b};
            const std::string workload = p.name + std::to_string(n);
            const size_t bytes = std::max(n, l.count) * 4;
            bench::add(
                family, workload, "zq", [=](State &s) { run<zq>(s, l, body); }, bytes);
            bench::add(
                family, workload, "glibc", [=](State &s) { run<glibc>(s, l, body); }, bytes);
            if (p.icu)
                bench::add(
                    family, workload, "icu", [=](State &s) { run<icu>(s, l, body); }, bytes);
            if (also)
                bench::add(
                    family, workload, also, [=](State &s) { run<zq>(s, l, other); }, bytes);
            const auto steps = r.limit(l);
            if (!steps.empty()) bench::add_limit(family + "/" + workload, steps);
        }
    }
}

template <class Body>
void add_row(const row &r, Body body) {
    add_row(r, body, nullptr, body);
}

// A call's result kept, so that the call is made.
template <class T>
void keep(T result) {
    DoNotOptimize(result);
}

const bool registered = [] {
    using u = places;
    add_row({"wcslen", shape::letters, 0, u::one, read_a},
            [](auto p, auto &o) { keep(p.wcslen(o.a.p)); });
    add_row({"wcschr", shape::letters, 0, u::one, read_a},
            [](auto p, auto &o) { keep(p.wcschr(o.a.p, 'z')); });
    add_row({"wcsrchr", shape::letters, 0, u::one, read_a},
            [](auto p, auto &o) { keep(p.wcsrchr(o.a.p, 'z')); });
    add_row({"wcsrchr/frequent", shape::frequent, 0, u::aligned, read_a},
            [](auto p, auto &o) { keep(p.wcsrchr(o.a.p, 'a')); });
    add_row({"wmemchr", shape::letters, 8, u::one, read_a},
            [](auto p, auto &o) { keep(p.wmemchr(o.a.p, 'z', o.count)); });
    add_row({"wcsstr/random", shape::random, 0, u::one, read_a},
            [](auto p, auto &o) { keep(p.wcsstr(o.a.p, o.needle.data())); });
    add_row({"wcsstr/near-miss", shape::near, 0, u::aligned, read_a},
            [](auto p, auto &o) { keep(p.wcsstr(o.a.p, o.needle.data())); });
    add_row({"wcsstr/worst", shape::worst, 0, u::aligned, read_a},
            [](auto p, auto &o) { keep(p.wcsstr(o.a.p, o.needle.data())); });
    add_row({"wcsstr/binary", shape::binary, 0, u::aligned, read_a},
            [](auto p, auto &o) { keep(p.wcsstr(o.a.p, o.needle.data())); });

    add_row({"wcscmp", shape::pair, 0, u::two, read_both},
            [](auto p, auto &o) { keep(p.wcscmp(o.a.p, o.b.p)); });
    add_row({"wcsncmp", shape::pair, 8, u::two, read_both},
            [](auto p, auto &o) { keep(p.wcsncmp(o.a.p, o.b.p, o.count)); });
    add_row({"wmemcmp", shape::pair, 8, u::two, read_both},
            [](auto p, auto &o) { keep(p.wmemcmp(o.a.p, o.b.p, o.count)); });
    // The case-insensitive ones compare a with b in upper case; beside them
    // the exact comparison of a with b as it was, the same units walked.
    add_row({"wcsicmp", shape::folded, 0, u::two, read_both},
            [](auto p, auto &o) { keep(p.wcsicmp(o.a.p, o.b.p)); }, "wcscmp",
            [](auto p, auto &o) { keep(p.wcscmp(o.a.p, o.e.p)); });
    add_row({"wcsnicmp", shape::folded, 8, u::two, read_both},
            [](auto p, auto &o) { keep(p.wcsnicmp(o.a.p, o.b.p, o.count)); }, "wcsncmp",
            [](auto p, auto &o) { keep(p.wcsncmp(o.a.p, o.e.p, o.count)); });

    // Copies write d from a: the destination at the line's start, the
    // source at the skew.
    add_row({"wcscpy", shape::copy, 0, u::two, copy_string},
            [](auto p, auto &o) { keep(p.wcscpy(o.d.p, o.b.p)); });
    add_row({"wcsncpy", shape::copy, 8, u::two, copy_pad},
            [](auto p, auto &o) { keep(p.wcsncpy(o.d.p, o.b.p, o.count)); });
    add_row({"wcscat", shape::append, 0, u::two, append}, [](auto p, auto &o) {
        o.d.p[o.n] = 0;
        keep(p.wcscat(o.d.p, o.b.p));
    });
    add_row({"wcsncat", shape::append, 8, u::two, append}, [](auto p, auto &o) {
        o.d.p[o.n] = 0;
        keep(p.wcsncat(o.d.p, o.b.p, o.count));
    });
    add_row({"wmemcpy", shape::copy, 1, u::two, copy_count},
            [](auto p, auto &o) { keep(p.wmemcpy(o.d.p, o.b.p, o.count)); });
    add_row({"wmemmove", shape::copy, 1, u::two, copy_count},
            [](auto p, auto &o) { keep(p.wmemmove(o.d.p, o.b.p, o.count)); });
    add_row({"wmemset", shape::fill, 1, u::one, fill_count},
            [](auto p, auto &o) { keep(p.wmemset(o.d.p, 'x', o.count)); });

    // The tokenizer restores its line (it writes into it) and splits it
    // whole, every peer alike.
    add_row({"wcstok", shape::tokens, 0, u::aligned, no_limit}, [](auto p, auto &o) {
        using U = typename decltype(p)::unit;
        std::memcpy(o.a.p, o.work.data(), o.work.size() * sizeof(U));
        U *save;
        size_t tokens = 0;
        for (U *t = p.wcstok(o.a.p, o.delimiters.data(), &save); t;
             t = p.wcstok(nullptr, o.delimiters.data(), &save))
            tokens++;
        keep(tokens);
    });
    add_row({"mbstowcs", shape::narrow, 0, u::aligned, no_limit},
            [](auto p, auto &o) { keep(p.mbstowcs(o.d.p, o.bytes.data(), o.n + 1)); });
    return true;
}();

} // namespace
