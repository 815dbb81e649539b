// SPDX-License-Identifier: MIT
// zq_wcstol and zq_wtoi against a model of the number rules written here in
// the plain way: skip white space, take a sign, settle the base and its
// prefix, read the digits into a wide magnitude, then clamp to 32 bits.  The
// text lives in a heap array that ends at its terminator, so a read past it
// is reported by AddressSanitizer.
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fuzzer/FuzzedDataProvider.h>
#include <memory>
#include <vector>

#include <libwchar.h>

namespace {

void check(bool ok, const char *what) {
    if (!ok) {
        std::fprintf(stderr, "mismatch: %s\n", what);
        std::abort();
    }
}

// The value of u as a digit, or 99 for a unit that is no digit in any base.
int digit(zq_wchar u) {
    if (u >= '0' && u <= '9') return u - '0';
    if (u >= 'a' && u <= 'z') return u - 'a' + 10;
    if (u >= 'A' && u <= 'Z') return u - 'A' + 10;
    return 99;
}

bool space(zq_wchar u) {
    return (u >= 9 && u <= 13) || u == ' ';
}

struct expected {
    int32_t value;
    size_t end; // units from the start of the text
    bool range_error;
};

// t ends with its terminator.
expected model(const std::vector<zq_wchar> &t, int base) {
    const expected none{0, 0, false};
    if (base < 0 || base == 1 || base > 36) return none;
    size_t i = 0;
    while (space(t[i])) i++;
    bool negative = false;
    if (t[i] == '+' || t[i] == '-') negative = t[i++] == '-';
    if ((base == 0 || base == 16) && t[i] == '0' && (t[i + 1] == 'x' || t[i + 1] == 'X')) {
        // A prefix needs a hexadecimal digit after it, or there is no number.
        if (digit(t[i + 2]) >= 16) return none;
        base = 16;
        i += 2;
    } else if (base == 0) {
        base = t[i] == '0' ? 8 : 10;
    }
    const size_t first = i;
    uint64_t magnitude = 0;
    bool too_big = false;
    for (; digit(t[i]) < base; i++) {
        magnitude = magnitude * uint64_t(base) + uint64_t(digit(t[i]));
        if (magnitude > UINT32_MAX) too_big = true, magnitude = UINT32_MAX;
    }
    if (i == first) return none;
    if (too_big || magnitude > (negative ? 0x80000000u : 0x7FFFFFFFu))
        return {negative ? INT32_MIN : INT32_MAX, i, true};
    const auto value = static_cast<int32_t>(negative ? 0 - magnitude : magnitude);
    return {value, i, false};
}

// Units that make numbers likely, and some that end them.
constexpr zq_wchar pool[] = {'0', '1', '7', '9', 'a',  'f',  'g',   'x',    'X',    'z',
                             'Z', '+', '-', ' ', '\t', '\r', 0x660, 0xFF10, 0xFFFF, '.'};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    FuzzedDataProvider in(data, size);
    const int base = in.ConsumeIntegralInRange<int>(-2, 40);
    std::vector<zq_wchar> t;
    while (in.remaining_bytes() > 0 && t.size() < 80) {
        const auto pick = in.ConsumeIntegral<uint8_t>();
        zq_wchar u;
        if (pick < 200)
            u = pool[pick % (sizeof pool / sizeof pool[0])];
        else if (pick < 250)
            u = static_cast<zq_wchar>('0' + pick % 10); // long runs of digits
        else
            u = in.ConsumeIntegral<uint16_t>();
        t.push_back(u ? u : zq_wchar{'0'});
    }
    t.push_back(0);
    std::unique_ptr<zq_wchar[]> s(new zq_wchar[t.size()]);
    std::copy(t.begin(), t.end(), s.get());

    const expected want = model(t, base);
    // errno is only ever set, never cleared.
    errno = EDOM;
    zq_wchar *end = nullptr;
    const int32_t got = zq_wcstol(s.get(), &end, base);
    check(got == want.value, "value");
    check(end == s.get() + want.end, "end position");
    check(errno == (want.range_error ? ERANGE : EDOM), "errno");

    check(zq_wcstol(s.get(), nullptr, base) == want.value, "value without an end pointer");
    const expected ten = model(t, 10);
    errno = EDOM;
    check(zq_wtoi(s.get()) == ten.value, "zq_wtoi");
    check(errno == (ten.range_error ? ERANGE : EDOM), "zq_wtoi errno");
    return 0;
}
