// The library against the C library's wide functions in the C locale, on
// seeded random inputs, wherever the two are meant to agree.  The units are
// widened to wchar_t for the C library; each place where the two differ by
// design is left out beside the comparison, with the library's reason.
#include <algorithm>
#include <cerrno>
#include <clocale>
#include <cstdint>
#include <cwchar>
#include <cwctype>
#include <gtest/gtest.h>
#include <random>
#include <string>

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
        EXPECT_EQ(sign(zq_wmemcmp(a.data(), b.data(), m)),
                  sign(std::wmemcmp(wa.data(), wb.data(), m)));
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

} // namespace
