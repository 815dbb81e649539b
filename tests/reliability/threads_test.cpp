// SPDX-License-Identifier: MIT
// Many threads format, parse, tokenize and widen at once; every result must
// be the one the same call gives when made alone.  Run under ThreadSanitizer
// as well (the tsan preset), which reports any shared state the library
// might touch.
#include <atomic>
#include <cerrno>
#include <cstdint>
#include <gtest/gtest.h>
#include <string>
#include <thread>
#include <vector>

#include <libwchar.h>

namespace {

using units = std::u16string;

// One formatting call per case, floats among them; the values depend on the
// round so that the threads do not all print the same text.
units format_case(int which, int round) {
    zq_wchar out[600];
    const double x = 1.0 / (round + 3), big = 1e300 / (round + 1);
    int n = -1, r;
    switch (which % 6) {
    case 0:
        r = zq_swprintf(out, 600, u"%d|%-8x|%#o|%+lld|%n", round, round * 977, round,
                        -(1LL << 40) - round, &n);
        break;
    case 1: r = zq_swprintf(out, 600, u"%.17g %e %f", x, -x * round, x * 1e6); break;
    case 2: r = zq_swprintf(out, 600, u"%.3f|%10.4E|%#g|%G", big, x, x * round, -big); break;
    case 3:
        r = zq_swprintf(out, 600, u"%s %ls %5c %.2ls", "narrow", u"wide", 'A' + round % 26, u"xyz");
        break;
    case 4: r = zq_swprintf(out, 600, u"%.40f %.0e %a", x, 2.5 * round); break;
    default: r = zq_swprintf(out, 40, u"%-30d|%+.10e", round, x); break;
    }
    units s = r < 0 ? units(out) + u"<-1>" : units(out, static_cast<size_t>(r));
    return s + u"#" + static_cast<zq_wchar>(u'0' + (n & 7));
}

// zq_wcstol on texts in and out of range, with the end position and errno.
struct parse_result {
    int32_t value;
    long end;
    int error;
    bool operator==(const parse_result &) const = default;
};

const units numbers[] = {u"  -2147483648", u"2147483648", u"0x7fffffff", u"-0x80000001",
                         u"  +1234567xyz", u"zz",         u"0x",         u"99999999999999"};
const int bases[] = {10, 10, 0, 16, 10, 36, 16, 10};

parse_result parse_case(size_t which) {
    const units &s = numbers[which];
    zq_wchar *end = nullptr;
    errno = 0;
    const int32_t v = zq_wcstol(s.c_str(), &end, bases[which]);
    return {v, end - s.c_str(), errno};
}

// All tokens of a line, each ended by '|'.
units split(units line, const units &delimiters) {
    units out;
    zq_wchar *save = nullptr;
    for (zq_wchar *s = line.data();; s = nullptr) {
        zq_wchar *token = zq_wcstok(s, delimiters.c_str(), &save);
        if (!token) break;
        out += token;
        out += u'|';
    }
    return out;
}

const units lines[] = {u"a b  c", u",,1,2,,,3,", u"\u3000x\uFFFFy\u3000", u"one;two three"};
const units delimiter_sets[] = {u" ", u",", u"\u3000\uFFFF", u"; "};

units widen_case(int round) {
    const char text[] = "\x80narrow \xff text";
    zq_wchar out[32];
    const size_t n = zq_mbstowcs(out, text + round % 4, 32);
    return units(out, n);
}

TEST(Threads, EveryCallGivesWhatItGivesAlone) {
    constexpr int threads = 8, rounds = 1000, cases = 6;
    // The calls made alone, before any thread starts.
    std::vector<units> formatted;
    for (int round = 0; round < rounds; round++)
        for (int c = 0; c < cases; c++) formatted.push_back(format_case(c, round));
    std::vector<parse_result> parsed;
    for (size_t i = 0; i < std::size(numbers); i++) parsed.push_back(parse_case(i));
    std::vector<units> tokens;
    for (size_t i = 0; i < std::size(lines); i++)
        tokens.push_back(split(lines[i], delimiter_sets[i]));
    std::vector<units> widened;
    for (int round = 0; round < 4; round++) widened.push_back(widen_case(round));

    std::atomic<int> failures = 0;
    std::atomic<bool> go = false; // start together, so that the calls overlap
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; t++) {
        pool.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            int bad = 0;
            for (int round = 0; round < rounds; round++) {
                // Each thread walks the cases from its own starting point.
                const int c = (t + round) % cases;
                bad += format_case(c, round) != formatted[static_cast<size_t>(round * cases + c)];
                const size_t i = static_cast<size_t>(t + round) % std::size(numbers);
                bad += !(parse_case(i) == parsed[i]);
                const size_t k = static_cast<size_t>(t * 3 + round) % std::size(lines);
                bad += split(lines[k], delimiter_sets[k]) != tokens[k];
                // Two tokenizations interleaved on one thread, each with its
                // own save pointer.
                units a = lines[0], b = lines[1], got_a, got_b;
                zq_wchar *save_a = nullptr, *save_b = nullptr;
                zq_wchar *ta = zq_wcstok(a.data(), u" ", &save_a);
                zq_wchar *tb = zq_wcstok(b.data(), u",", &save_b);
                while (ta || tb) {
                    if (ta) got_a += units(ta) + u'|', ta = zq_wcstok(nullptr, u" ", &save_a);
                    if (tb) got_b += units(tb) + u'|', tb = zq_wcstok(nullptr, u",", &save_b);
                }
                bad += got_a != tokens[0] || got_b != tokens[1];
                bad += widen_case(round) != widened[static_cast<size_t>(round % 4)];
            }
            failures += bad;
        });
    }
    go = true;
    for (auto &th : pool) th.join();
    EXPECT_EQ(failures, 0);
    // The cases must say something: the formats produced text and the parses
    // reached both range errors and plain values.
    EXPECT_GT(formatted[1].size(), 20u);
    EXPECT_EQ(parsed[1], (parse_result{INT32_MAX, 10, ERANGE}));
    EXPECT_EQ(parsed[0], (parse_result{INT32_MIN, 13, 0}));
    EXPECT_EQ(tokens[1], u"1|2|3|");
}

} // namespace
