// SPDX-License-Identifier: MIT
// The library against the C library's wide functions in the C locale, on
// seeded random inputs, wherever the two are meant to agree.  The units are
// widened to wchar_t for the C library; each place where the two differ by
// design is left out beside the comparison, with the library's reason.
#include <algorithm>
#include <cerrno>
#include <climits>
#include <clocale>
#include <cstdint>
#include <cstdlib>
#include <cwchar>
#include <cwctype>
#include <gtest/gtest.h>
#include <random>
#include <string>
#include <vector>

#include <libwchar.h>

namespace {

using units = std::u16string;

int sign(long v) {
    return (v > 0) - (v < 0);
}

std::wstring widen(const units &s) {
    return std::wstring(s.begin(), s.end());
}

class Differential : public ::testing::Test {
  protected:
    void SetUp() override { ASSERT_NE(std::setlocale(LC_ALL, "C"), nullptr); }

    // Letters of both cases, the punctuation next to them, and units above
    // 127 that a locale-aware function might treat as letters or spaces.
    zq_wchar unit() {
        static constexpr zq_wchar pool[] = {u'a', u'b', u'z',  u'A',  u'B',   u'Z',   u'_',   u'[',
                                            u'@', u'`', u'{',  u'0',  u' ',   0x7F,   0x80,   0xC0,
                                            0xE0, 0xFF, 0x100, 0x3A3, 0xD800, 0xFEFF, 0xFFFF, 0x1};
        if (pick(4) == 0) return static_cast<zq_wchar>(1 + pick(0xFFFE));
        return pool[pick(sizeof pool / sizeof pool[0])];
    }
    units text(size_t most = 24) {
        units s(pick(most + 1), u'a');
        for (auto &u : s) u = unit();
        return s;
    }
    // b made from a: a copy, a prefix, a copy with letters in the other
    // case, or a copy with one unit changed.
    units relative(const units &a) {
        units b = a;
        switch (pick(5)) {
        case 0: break;
        case 1: b.resize(pick(a.size() + 1)); break;
        case 2:
            for (auto &u : b)
                if (pick(2))
                    u = static_cast<zq_wchar>(std::towupper(u) != u ? std::towupper(u)
                                                                    : std::towlower(u));
            break;
        case 3:
            if (!b.empty()) b[pick(b.size())] = unit();
            break;
        default: b = text(); break;
        }
        return b;
    }
    zq_wint character() {
        switch (pick(4)) {
        case 0: return 0;
        case 1: return 0x10000u + unit();
        case 2: return static_cast<zq_wint>(rng());
        default: return unit();
        }
    }
    size_t pick(size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); }

    std::mt19937 rng{20261222};
};

constexpr int rounds = 3000;

TEST_F(Differential, ComparisonsHaveTheSameSign) {
    for (int r = 0; r < rounds; r++) {
        units a = text(), b = relative(a);
        std::wstring wa = widen(a), wb = widen(b);
        size_t n = pick(30);
        SCOPED_TRACE(testing::Message() << "round " << r << " n " << n);
        EXPECT_EQ(zq_wcslen(a.c_str()), std::wcslen(wa.c_str()));
        EXPECT_EQ(sign(zq_wcscmp(a.c_str(), b.c_str())), sign(std::wcscmp(wa.c_str(), wb.c_str())));
        EXPECT_EQ(sign(zq_wcsncmp(a.c_str(), b.c_str(), n)),
                  sign(std::wcsncmp(wa.c_str(), wb.c_str(), n)));
        // The library answers -1, 0 or 1 where the C library gives a sign.
        EXPECT_EQ(zq_wcsicmp(a.c_str(), b.c_str()), sign(wcscasecmp(wa.c_str(), wb.c_str())));
        EXPECT_EQ(zq_wcsnicmp(a.c_str(), b.c_str(), n),
                  sign(wcsncasecmp(wa.c_str(), wb.c_str(), n)));

        size_t m = std::min(a.size(), b.size());
        // glibc's wmemcmp reads whole vectors past the count, which valgrind
        // reports as overruns; slack after the blocks keeps them inside.
        std::vector<wchar_t> pa(wa.begin(), wa.end()), pb(wb.begin(), wb.end());
        pa.resize(pa.size() + 16);
        pb.resize(pb.size() + 16);
        EXPECT_EQ(sign(zq_wmemcmp(a.data(), b.data(), m)),
                  sign(std::wmemcmp(pa.data(), pb.data(), m)));
    }
}

TEST_F(Differential, SearchesFindTheSamePosition) {
    auto index = [](const auto *found, const auto *start) -> long {
        return found ? found - start : -1;
    };
    for (int r = 0; r < rounds; r++) {
        units a = text(40);
        std::wstring wa = widen(a);
        zq_wint c = pick(2) && !a.empty() ? a[pick(a.size())] : character();
        SCOPED_TRACE(testing::Message() << "round " << r << " c " << c);
        const auto wc = static_cast<wchar_t>(c);
        EXPECT_EQ(index(zq_wcschr(a.c_str(), c), a.c_str()),
                  index(std::wcschr(wa.c_str(), wc), wa.c_str()));
        EXPECT_EQ(index(zq_wcsrchr(a.c_str(), c), a.c_str()),
                  index(std::wcsrchr(wa.c_str(), wc), wa.c_str()));
        size_t n = pick(a.size() + 1);
        EXPECT_EQ(index(zq_wmemchr(a.data(), c, n), a.data()),
                  index(std::wmemchr(wa.data(), wc, n), wa.data()));

        units needle = pick(2) && !a.empty() ? a.substr(pick(a.size()), pick(5)) : text(3);
        std::wstring wn = widen(needle);
        EXPECT_EQ(index(zq_wcsstr(a.c_str(), needle.c_str()), a.c_str()),
                  index(std::wcsstr(wa.c_str(), wn.c_str()), wa.c_str()));
    }
}

TEST_F(Differential, CopiesProduceTheSameUnits) {
    constexpr size_t room = 96;
    for (int r = 0; r < rounds; r++) {
        units a = text(), b = text();
        size_t n = pick(30);
        SCOPED_TRACE(testing::Message() << "round " << r << " n " << n);
        zq_wchar mine[room];
        wchar_t theirs[room];
        auto fill = [&] {
            std::fill(mine, mine + room, 0x5A5A);
            std::fill(theirs, theirs + room, 0x5A5A);
        };
        auto same = [&] { return std::equal(mine, mine + room, theirs); };

        fill();
        zq_wcscpy(mine, a.c_str());
        std::wcscpy(theirs, widen(a).c_str());
        EXPECT_TRUE(same()) << "wcscpy";
        zq_wcscat(mine, b.c_str());
        std::wcscat(theirs, widen(b).c_str());
        EXPECT_TRUE(same()) << "wcscat";
        zq_wcsncat(mine, a.c_str(), n);
        std::wcsncat(theirs, widen(a).c_str(), n);
        EXPECT_TRUE(same()) << "wcsncat";

        fill();
        zq_wcsncpy(mine, b.c_str(), n);
        std::wcsncpy(theirs, widen(b).c_str(), n);
        EXPECT_TRUE(same()) << "wcsncpy";

        // The library stores 16-bit units, so only characters that fit one
        // can be compared with a 32-bit wmemset.
        zq_wint c = character() & 0xFFFF;
        zq_wmemset(mine + 3, c, n);
        std::wmemset(theirs + 3, static_cast<wchar_t>(c), n);
        EXPECT_TRUE(same()) << "wmemset";

        size_t len = std::min<size_t>(a.size(), 40);
        zq_wmemcpy(mine + 50, a.data(), len);
        std::wmemcpy(theirs + 50, widen(a).data(), len);
        EXPECT_TRUE(same()) << "wmemcpy";
        size_t from = pick(40), to = pick(40), k = pick(40);
        zq_wmemmove(mine + to, mine + from, k);
        std::wmemmove(theirs + to, theirs + from, k);
        EXPECT_TRUE(same()) << "wmemmove";
    }
}

TEST_F(Differential, ClassesAndCaseAgreeAsTruthValues) {
    auto check = [](zq_wint c) {
        const auto w = static_cast<wint_t>(c);
        EXPECT_EQ(zq_iswdigit(c) != 0, std::iswdigit(w) != 0) << c;
        EXPECT_EQ(zq_iswalpha(c) != 0, std::iswalpha(w) != 0) << c;
        EXPECT_EQ(zq_iswspace(c) != 0, std::iswspace(w) != 0) << c;
        EXPECT_EQ(zq_iswupper(c) != 0, std::iswupper(w) != 0) << c;
        EXPECT_EQ(zq_towlower(c), static_cast<zq_wint>(std::towlower(w))) << c;
        EXPECT_EQ(zq_towupper(c), static_cast<zq_wint>(std::towupper(w))) << c;
    };
    for (zq_wint c = 0; c <= 0x3000; c++) check(c);
    for (int r = 0; r < 100000; r++) check(static_cast<zq_wint>(rng()));
    check(0xFFFFFFFFu);
}

// A text that may hold a number: white space, a sign, a prefix, digits and
// letters of any base, then something that ends them.
units number_text(std::mt19937 &rng) {
    auto pick = [&](size_t n) { return std::uniform_int_distribution<size_t>(0, n - 1)(rng); };
    static constexpr char16_t spaces[] = u" \t\n\v\f\r";
    static constexpr char16_t digits[] = u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFXYZ";
    static constexpr char16_t enders[] = u"+- .g\u0660\uFF11";
    units s;
    for (size_t i = pick(3); i > 0; i--) s += spaces[pick(6)];
    if (pick(3) == 0) s += pick(2) ? u'-' : u'+';
    if (pick(3) == 0) s += pick(2) ? u"0x" : u"0";
    // Lengths around the 32-bit boundary in every base, and longer ones.
    for (size_t i = pick(pick(2) ? 12 : 40); i > 0; i--) s += digits[pick(sizeof digits / 2 - 1)];
    if (pick(2)) s += enders[pick(sizeof enders / 2 - 1)];
    return s;
}

// True when, after white space and a sign, the text is "0x" or "0X" not
// followed by a hexadecimal digit, for a base that takes the prefix.
bool prefix_without_digit(const units &s, int base) {
    if (base != 0 && base != 16) return false;
    size_t i = s.find_first_not_of(u" \t\n\v\f\r");
    if (i == units::npos) return false;
    if (s[i] == u'+' || s[i] == u'-') i++;
    if (s.compare(i, 2, u"0x") != 0 && s.compare(i, 2, u"0X") != 0) return false;
    const zq_wchar next = i + 2 < s.size() ? s[i + 2] : 0;
    return !std::iswxdigit(next);
}

TEST_F(Differential, WcstolIsTheCLibrarysValueClampedTo32Bits) {
    static constexpr int common_bases[] = {0, 10, 16, 8, 2, 36};
    int compared = 0, clamped = 0;
    for (int r = 0; r < 20000; r++) {
        const units s = number_text(rng);
        const int base = pick(3) ? common_bases[pick(6)] : static_cast<int>(2 + pick(35));
        // The library reads "0x" with no hexadecimal digit after it as no
        // number at all, where the C library takes the "0" alone.
        if (prefix_without_digit(s, base)) continue;
        // Invalid bases are left out as well: the C library reports EINVAL,
        // which this library does not (it returns 0 and touches no errno).
        SCOPED_TRACE(testing::Message()
                     << "round " << r << " base " << base << " " << testing::PrintToString(s));
        const std::wstring w = widen(s);
        wchar_t *their_end = nullptr;
        errno = 0;
        const long long theirs = std::wcstoll(w.c_str(), &their_end, base);
        const bool their_range = errno == ERANGE;

        zq_wchar *end = nullptr;
        errno = 0;
        const int32_t mine = zq_wcstol(s.c_str(), &end, base);
        const int my_errno = errno;

        const long long want = std::clamp<long long>(theirs, INT32_MIN, INT32_MAX);
        const bool want_range = their_range || want != theirs;
        EXPECT_EQ(mine, want);
        EXPECT_EQ(end - s.c_str(), their_end - w.c_str());
        EXPECT_EQ(my_errno, want_range ? ERANGE : 0);
        compared++;
        clamped += want_range;
    }
    // The texts reach both sides of the range often enough to mean something.
    EXPECT_GT(compared, 15000);
    EXPECT_GT(clamped, 1000);
}

TEST_F(Differential, NarrowAsciiTextWidensAlike) {
    // glibc's C locale refuses bytes above 127, which this library widens
    // like any other, so the comparison keeps to ASCII.
    for (int r = 0; r < rounds; r++) {
        std::string s(pick(40), 'a');
        for (auto &c : s) c = static_cast<char>(1 + pick(127));
        const size_t n = pick(45);
        zq_wchar mine[48];
        wchar_t theirs[48];
        std::fill(mine, mine + 48, 0x5A5A);
        std::fill(theirs, theirs + 48, 0x5A5A);
        EXPECT_EQ(zq_mbstowcs(mine, s.c_str(), n), std::mbstowcs(theirs, s.c_str(), n));
        EXPECT_TRUE(std::equal(mine, mine + 48, theirs)) << s << " " << n;
        EXPECT_EQ(zq_mbstowcs(nullptr, s.c_str(), 0), std::mbstowcs(nullptr, s.c_str(), 0));
    }
}

// One random integer directive, in the library's units and in wchar_t.
struct integer_directive {
    std::string text;
    int width = -1, precision = -1; // -1: none; through '*' when star_*
    bool star_width = false, star_precision = false;
    unsigned long long value = 0;
    std::string size;
    char conversion = 'd';
};

TEST_F(Differential, IntegerDirectivesPrintAlike) {
    int compared = 0;
    for (int r = 0; r < 20000; r++) {
        integer_directive d;
        d.conversion = "diouxX"[pick(6)];
        static const char *const sizes[] = {"", "h", "l", "ll", "hh"};
        d.size = sizes[pick(5)];
        std::string flags;
        for (size_t i = pick(4); i > 0; i--) flags += "-+ #0"[pick(5)];
        std::uniform_int_distribution<unsigned long long> any;
        switch (pick(4)) {
        case 0: d.value = pick(3); break; // 0, 1, 2: the zero cases
        case 1:
            d.value = static_cast<unsigned long long>(-static_cast<long long>(pick(1000)));
            break;
        case 2: d.value = any(rng) >> pick(64); break;
        default: d.value = any(rng); break;
        }
        // "hh" converts the whole int here, where the C library narrows it to
        // a char, so "hh" is compared only on values a char holds.
        if (d.size == "hh")
            d.value = d.conversion == 'd' || d.conversion == 'i'
                          ? static_cast<unsigned long long>(static_cast<long long>(pick(256)) - 128)
                          : pick(256);
        const bool is_signed = d.conversion == 'd' || d.conversion == 'i';
        const bool zero = d.size == "ll" || d.size == "l" ? d.value == 0
                          : d.size == "h"                 ? (d.value & 0xFFFF) == 0
                                                          : static_cast<unsigned>(d.value) == 0;
        if (zero) {
            // The library gives the "0x" prefix to a zero as well ("%#x" of 0
            // is "0x0"), and a zero with precision 0 prints nothing at all,
            // not even the sign or space of a '+' or ' ' flag.
            if (flags.find('#') != std::string::npos &&
                (d.conversion == 'x' || d.conversion == 'X'))
                continue;
        }
        if (pick(4) == 0) {
            d.star_width = true;
            d.width = static_cast<int>(pick(61)) - 30;
        } else if (pick(2)) {
            d.width = static_cast<int>(1 + pick(30));
        }
        if (pick(4) == 0) {
            d.star_precision = true;
            d.precision = static_cast<int>(pick(41)) - 10;
        } else if (pick(2)) {
            d.precision = static_cast<int>(pick(30));
        }
#if defined(__i386__) && defined(__GLIBC__)
        // glibc's 32-bit x86 build drops the digit of a decimal 64-bit zero
        // with the '0' flag and neither width nor precision: its
        // swprintf(L"[%0 lli]", 0LL) gives "[ ]" and L"[%0llu]" gives "[]".
        // The C library is wrong there, so it is no oracle for that case.
        if (zero && d.size == "ll" && (d.conversion == 'd' || d.conversion == 'i' ||
                                       d.conversion == 'u') &&
            flags.find('0') != std::string::npos && flags.find('-') == std::string::npos &&
            (d.star_width ? d.width == 0 : d.width < 0) && d.precision < 0)
            continue;
#endif
        const bool precision_zero = d.precision == 0;
        if (zero && precision_zero && is_signed &&
            (flags.find('+') != std::string::npos || flags.find(' ') != std::string::npos))
            continue;

        std::string text = "[%" + flags;
        text += d.star_width ? "*" : d.width > 0 ? std::to_string(d.width) : "";
        if (d.precision >= 0 || d.star_precision)
            text += "." + (d.star_precision ? std::string("*") : std::to_string(d.precision));
        text += d.size + d.conversion + "]";
        SCOPED_TRACE(testing::Message() << "round " << r << " " << text << " " << d.value);

        const units format(text.begin(), text.end());
        const std::wstring wformat(text.begin(), text.end());
        zq_wchar mine[128];
        wchar_t theirs[128];
        int mine_n, theirs_n;
        // The argument as the directive's size takes it: int for none, "h"
        // and "hh", long and long long for "l" and "ll".
        auto both = [&](auto value) {
            if (d.star_width && d.star_precision) {
                mine_n = zq_swprintf(mine, 128, format.c_str(), d.width, d.precision, value);
                theirs_n = std::swprintf(theirs, 128, wformat.c_str(), d.width, d.precision, value);
            } else if (d.star_width) {
                mine_n = zq_swprintf(mine, 128, format.c_str(), d.width, value);
                theirs_n = std::swprintf(theirs, 128, wformat.c_str(), d.width, value);
            } else if (d.star_precision) {
                mine_n = zq_swprintf(mine, 128, format.c_str(), d.precision, value);
                theirs_n = std::swprintf(theirs, 128, wformat.c_str(), d.precision, value);
            } else {
                mine_n = zq_swprintf(mine, 128, format.c_str(), value);
                theirs_n = std::swprintf(theirs, 128, wformat.c_str(), value);
            }
        };
        if (d.size == "ll")
            both(static_cast<long long>(d.value));
        else if (d.size == "l")
            both(static_cast<long>(d.value));
        else
            both(static_cast<int>(static_cast<unsigned>(d.value)));
        ASSERT_GE(theirs_n, 0);
        EXPECT_EQ(mine_n, theirs_n);
        // As units, not wstrings: glibc's wmemcmp, which a wstring comparison
        // calls, reads past its count and valgrind would report it.
        EXPECT_EQ(units(mine, mine + std::max(mine_n, 0)), units(theirs, theirs + theirs_n));
        compared++;
    }
    EXPECT_GT(compared, 15000);
}

} // namespace
