// SPDX-License-Identifier: MIT
// Classes, case maps and one narrow character: each function over the 4,096
// units of one text, one call a unit, against glibc in the C locale (the
// program never sets one) and ICU.  The time is the loop's; divide by 4,096
// for a call.
#include <cwchar>
#include <cwctype>
#include <memory>

#include <unicode/uchar.h>

#include <libwchar.h>

#include "bench.hpp"

namespace {

using benchmark::DoNotOptimize;
using benchmark::State;

constexpr size_t count = 4096;

// Printable ASCII with a few controls, and one unit in eight above 127.
std::vector<uint32_t> mixed() {
    bench::rng r(9);
    std::vector<uint32_t> v;
    for (size_t i = 0; i < count; i++)
        v.push_back(r.below(8) == 0 ? 128 + r.below(0xFF80) : 1 + r.below(127));
    return v;
}

template <class F>
void each(State &state, const std::vector<uint32_t> &units, F f) {
    for (auto _ : state) {
        uint32_t sum = 0;
        for (uint32_t c : units) sum += static_cast<uint32_t>(f(c));
        DoNotOptimize(sum);
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations()) *
                            static_cast<int64_t>(units.size()));
}

struct function {
    const char *name;
    int (*zq)(zq_wint);
    int (*glibc)(wint_t);
    int (*icu)(UChar32);
};

int icu_digit(UChar32 c) {
    return u_isdigit(c);
}
int icu_alpha(UChar32 c) {
    return u_isalpha(c);
}
int icu_space(UChar32 c) {
    return u_isspace(c);
}
int icu_upper(UChar32 c) {
    return u_isupper(c);
}
int zq_lower(zq_wint c) {
    return static_cast<int>(zq_towlower(c));
}
int zq_upper(zq_wint c) {
    return static_cast<int>(zq_towupper(c));
}
int glibc_lower(wint_t c) {
    return static_cast<int>(towlower(c));
}
int glibc_upper(wint_t c) {
    return static_cast<int>(towupper(c));
}

const function functions[] = {
    {"iswdigit", zq_iswdigit, iswdigit, icu_digit},
    {"iswalpha", zq_iswalpha, iswalpha, icu_alpha},
    {"iswspace", zq_iswspace, iswspace, icu_space},
    {"iswupper", zq_iswupper, iswupper, icu_upper},
    {"towlower", zq_lower, glibc_lower, u_tolower},
    {"towupper", zq_upper, glibc_upper, u_toupper},
};

const bool registered = [] {
    auto units = std::make_shared<const std::vector<uint32_t>>(mixed());
    for (const function &f : functions) {
        bench::add(f.name, "4096 calls", "zq", [=](State &s) { each(s, *units, f.zq); });
        bench::add(f.name, "4096 calls", "glibc", [=](State &s) {
            each(s, *units, [&](uint32_t c) { return f.glibc(static_cast<wint_t>(c)); });
        });
        bench::add(f.name, "4096 calls", "icu", [=](State &s) {
            each(s, *units, [&](uint32_t c) { return f.icu(static_cast<UChar32>(c)); });
        });
    }

    // One character a call, over ASCII text (all that the C locale takes).
    auto text = std::make_shared<std::vector<char>>();
    bench::rng r(10);
    for (size_t i = 0; i < count; i++) text->push_back(static_cast<char>(32 + r.below(95)));
    text->push_back(0);
    bench::add("mbtowc", "4096 calls", "zq", [=](State &s) {
        for (auto _ : s) {
            zq_wchar c = 0;
            int sum = 0;
            for (size_t i = 0; i < count; i++) sum += zq_mbtowc(&c, text->data() + i, count - i);
            DoNotOptimize(sum);
            DoNotOptimize(c);
        }
    });
    bench::add("mbtowc", "4096 calls", "glibc", [=](State &s) {
        for (auto _ : s) {
            wchar_t c = 0;
            int sum = 0;
            for (size_t i = 0; i < count; i++) sum += mbtowc(&c, text->data() + i, count - i);
            DoNotOptimize(sum);
            DoNotOptimize(c);
        }
    });
    return true;
}();

} // namespace
