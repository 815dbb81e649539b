// SPDX-License-Identifier: MIT
#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <libwchar.h>

using namespace std::literals;

namespace {

using tokens = std::vector<std::u16string>;

// Whether p points into the units of s, its terminator included.
bool points_into(const zq_wchar *p, const std::u16string &s) {
    return p >= s.data() && p <= s.data() + s.size();
}

// Every token of text, split at delim, one call after another, with the
// checks each call must meet.
tokens split(std::u16string text, std::u16string_view delim) {
    const std::u16string delimiters(delim);
    tokens found;
    zq_wchar *save = nullptr;
    for (zq_wchar *s = text.data();; s = nullptr) {
        zq_wchar *token = zq_wcstok(s, delimiters.c_str(), &save);
        if (!token) break;
        EXPECT_TRUE(points_into(token, text));
        found.emplace_back(token);
        if (found.size() > text.size()) {
            ADD_FAILURE() << "more tokens than units";
            break;
        }
    }
    EXPECT_EQ(save, nullptr);
    EXPECT_EQ(zq_wcstok(nullptr, delimiters.c_str(), &save), nullptr);
    EXPECT_EQ(save, nullptr);
    return found;
}

TEST(Wcstok, TokensOfEachString) {
    struct {
        std::u16string_view text, delim;
        tokens expected;
    } const cases[] = {
        {u"a,b"sv, u","sv, {u"a", u"b"}},
        {u",,a,,b"sv, u","sv, {u"a", u"b"}},
        {u"a,b,,"sv, u","sv, {u"a", u"b"}},
        {u"  one two\tthree "sv, u" \t"sv, {u"one", u"two", u"three"}},
        {u",;,;"sv, u",;"sv, {}},
        {u""sv, u","sv, {}},
        {u""sv, u""sv, {}},
        {u"a,b c"sv, u""sv, {u"a,b c"}},
        {u"abc"sv, u"x"sv, {u"abc"}},
        {u"a\uFFFFb\u3000\u3000c"sv, u"\uFFFF\u3000"sv, {u"a", u"b", u"c"}},
        {u"a\uFFFEb"sv, u"\uFFFF"sv, {u"a\uFFFEb"}},
        // Units next to a delimiter, in its 512-unit span and in the next.
        {u"a\u0200b\u01FFc\u01FEd"sv, u"\u01FF"sv, {u"a\u0200b", u"c\u01FEd"}},
        {u"xAy@z"sv, u"@"sv, {u"xAy", u"z"}},
        // Four delimiters are compared one by one, five or more go to the
        // set: each of them splits, and nothing else.
        {u"a1b2c3d4e5f"sv, u"123"sv, {u"a", u"b", u"c", u"d4e5f"}},
        {u"a1b2c3d4e5f"sv, u"1234"sv, {u"a", u"b", u"c", u"d", u"e5f"}},
        {u"a1b2c3d4e5f"sv, u"12345"sv, {u"a", u"b", u"c", u"d", u"e", u"f"}},
        {u"4a44b4"sv, u"4444"sv, {u"a", u"b"}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(split(std::u16string(c.text), c.delim), c.expected) << "case " << &c - cases;
}

TEST(Wcstok, SavePointerAfterEachCall) {
    std::u16string text = u"a,b";
    zq_wchar *const s = text.data();
    zq_wchar *save = nullptr;

    EXPECT_EQ(zq_wcstok(s, u",", &save), s);
    EXPECT_EQ(text, u"a\0b"sv);
    EXPECT_EQ(save, s + 2);

    EXPECT_EQ(zq_wcstok(nullptr, u",", &save), s + 2);
    EXPECT_EQ(text, u"a\0b"sv); // the last token leaves the string as it was
    ASSERT_NE(save, nullptr);
    EXPECT_FALSE(points_into(save, text));
    EXPECT_EQ(*save, 0);

    EXPECT_EQ(zq_wcstok(nullptr, u",", &save), nullptr);
    EXPECT_EQ(save, nullptr);
    EXPECT_EQ(zq_wcstok(nullptr, u",", &save), nullptr);
    EXPECT_EQ(save, nullptr);
}

TEST(Wcstok, OverwritesOnlyTheDelimiterThatEndsTheToken) {
    std::u16string text = u",,a,,b";
    zq_wchar *const s = text.data();
    zq_wchar *save = nullptr;
    EXPECT_EQ(zq_wcstok(s, u",", &save), s + 2);
    EXPECT_EQ(text, u",,a\0,b"sv);
    EXPECT_EQ(save, s + 4);
    EXPECT_EQ(zq_wcstok(nullptr, u",", &save), s + 5);
    EXPECT_EQ(text, u",,a\0,b"sv);
}

TEST(Wcstok, NoTokenStoresNullIntoTheSavePointer) {
    for (auto text : {u""sv, u","sv, u",,,"sv}) {
        std::u16string s(text);
        zq_wchar dummy = 0;
        zq_wchar *save = &dummy;
        EXPECT_EQ(zq_wcstok(s.data(), u",", &save), nullptr);
        EXPECT_EQ(save, nullptr);
        EXPECT_EQ(s, text);
    }
}

TEST(Wcstok, EmptyDelimitersGiveTheLibrarysEmptyString) {
    std::u16string text = u"abc";
    zq_wchar *save = nullptr;
    EXPECT_EQ(zq_wcstok(text.data(), u"", &save), text.data());
    ASSERT_NE(save, nullptr);
    EXPECT_NE(save, text.data() + 3); // not the caller's terminator
    EXPECT_FALSE(points_into(save, text));
    EXPECT_EQ(*save, 0);
}

TEST(Wcstok, DelimitersMayChangeFromCallToCall) {
    std::u16string text = u"a,b;c,d";
    zq_wchar *save = nullptr;
    EXPECT_EQ(std::u16string(zq_wcstok(text.data(), u";", &save)), u"a,b");
    EXPECT_EQ(std::u16string(zq_wcstok(nullptr, u",", &save)), u"c");
    EXPECT_EQ(std::u16string(zq_wcstok(nullptr, u";", &save)), u"d");
}

TEST(Wcstok, UninitialisedSavePointerWithAString) {
    std::u16string text = u"a b";
    // A value that faults if it were read through.
    auto *save = reinterpret_cast<zq_wchar *>(std::uintptr_t{16});
    EXPECT_EQ(zq_wcstok(text.data(), u" ", &save), text.data());
    EXPECT_EQ(save, text.data() + 2);
}

TEST(Wcstok, StringGivenReplacesTheSavePointer) {
    std::u16string first = u"a b c", second = u"x y";
    zq_wchar *save = nullptr;
    zq_wcstok(first.data(), u" ", &save);
    EXPECT_EQ(zq_wcstok(second.data(), u" ", &save), second.data());
    EXPECT_EQ(zq_wcstok(nullptr, u" ", &save), second.data() + 2);
}

TEST(Wcstok, NullStringAndNullSavePointerStoresNothing) {
    // The save pointer lies in a read-only page: any store into it faults.
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void *mem = mmap(nullptr, page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(mem, MAP_FAILED);
    auto **save = static_cast<zq_wchar **>(mem);
    *save = nullptr;
    ASSERT_EQ(mprotect(mem, page, PROT_READ), 0);
    EXPECT_EQ(zq_wcstok(nullptr, u",", save), nullptr);
    EXPECT_EQ(*save, nullptr);
    munmap(mem, page);
}

// The save pointer after a token that ran to the end of its string.
const zq_wchar *library_empty_string() {
    std::u16string text = u"x";
    zq_wchar *save = nullptr;
    zq_wcstok(text.data(), u",", &save);
    return save;
}

TEST(Wcstok, OneReadOnlyEmptyString) {
    const zq_wchar *empty = library_empty_string();
    ASSERT_NE(empty, nullptr);
    EXPECT_EQ(*empty, 0);
    EXPECT_EQ(library_empty_string(), empty);

    // The mapping that holds it is not writable.
    FILE *maps = std::fopen("/proc/self/maps", "r");
    if (!maps) GTEST_SKIP() << "no /proc/self/maps";
    const auto at = reinterpret_cast<std::uintptr_t>(empty);
    bool seen = false;
    char line[512];
    while (std::fgets(line, sizeof line, maps)) {
        unsigned long first = 0, last = 0;
        char perms[5] = {};
        if (std::sscanf(line, "%lx-%lx %4s", &first, &last, perms) != 3) continue;
        if (at >= first && at < last) {
            seen = true;
            EXPECT_EQ(perms[1], '-') << line;
        }
    }
    std::fclose(maps);
    EXPECT_TRUE(seen);
}

TEST(Wcstok, EveryUnitTestedAgainstTheSet) {
    // Units 1 to 65535 in order, split at a few delimiters at the edges of
    // bytes, words and 512-unit spans: every other unit stays in a token.
    std::u16string text;
    for (unsigned u = 1; u <= 0xFFFF; u++) text += static_cast<char16_t>(u);
    const std::u16string delimiters = u"\x0001\x003F\x0040\x01FF\x0200\x3000\xFFFF";
    const auto run = [](unsigned first, unsigned last) {
        std::u16string r;
        for (unsigned u = first; u <= last; u++) r += static_cast<char16_t>(u);
        return r;
    };
    EXPECT_EQ(split(text, delimiters),
              (tokens{run(2, 62), run(65, 510), run(513, 12287), run(12289, 65534)}));
    // Four, compared one by one.
    EXPECT_EQ(split(text, u"\x0001\x0200\x3000\xFFFF"),
              (tokens{run(2, 511), run(513, 12287), run(12289, 65534)}));

    // A call whose set lies where the last one was must not see its bits.
    EXPECT_EQ(split(text, u"\x0002"), (tokens{run(1, 1), run(3, 65535)}));
}

TEST(Wcstok, TwoStringsInterleaved) {
    std::u16string a = u"one two three", b = u"1,2,,3,4";
    const tokens alone_a = split(a, u" "), alone_b = split(b, u",");

    tokens got_a, got_b;
    zq_wchar *save_a = nullptr, *save_b = nullptr;
    zq_wchar *ta = zq_wcstok(a.data(), u" ", &save_a);
    zq_wchar *tb = zq_wcstok(b.data(), u",", &save_b);
    while (ta || tb) {
        if (ta) got_a.emplace_back(ta);
        if (tb) got_b.emplace_back(tb);
        ta = ta ? zq_wcstok(nullptr, u" ", &save_a) : nullptr;
        tb = tb ? zq_wcstok(nullptr, u",", &save_b) : nullptr;
    }
    EXPECT_EQ(got_a, alone_a);
    EXPECT_EQ(got_b, alone_b);
    EXPECT_EQ(alone_b, (tokens{u"1", u"2", u"3", u"4"}));
}

TEST(WcstokThreads, ManyThreadsAtOnce) {
    struct line {
        std::u16string_view text, delim;
    };
    const line lines[] = {
        {u"alpha beta gamma delta"sv, u" "sv},
        {u"1,2,,3,,,4,5"sv, u","sv},
        {u"x\u3000y\uFFFFz\u3000"sv, u"\u3000\uFFFF"sv},
        {u";;a;b;c;;"sv, u";"sv},
    };
    constexpr int threads = 8, rounds = 10000;
    std::vector<tokens> expected;
    for (const auto &l : lines) expected.push_back(split(std::u16string(l.text), l.delim));
    const zq_wchar *const empty = library_empty_string();

    int failures[threads] = {};
    std::atomic<bool> go = false; // all threads start together
    std::vector<std::thread> pool;
    for (int t = 0; t < threads; t++) {
        pool.emplace_back([&, t] {
            while (!go) std::this_thread::yield();
            for (int r = 0; r < rounds; r++) {
                const size_t which = static_cast<size_t>(t + r) % std::size(lines);
                std::u16string text(lines[which].text);
                const std::u16string delim(lines[which].delim);
                tokens got;
                zq_wchar *save = nullptr, *last_save = nullptr;
                for (zq_wchar *s = text.data();; s = nullptr) {
                    zq_wchar *token = zq_wcstok(s, delim.c_str(), &save);
                    if (!token) break;
                    got.emplace_back(token);
                    last_save = save;
                }
                if (got != expected[which] || save != nullptr) failures[t]++;
                // After a last token that ran to the end of the line, the save
                // pointer held the library's one empty string.
                const bool ends_in_token =
                    lines[which].delim.find(lines[which].text.back()) == std::u16string_view::npos;
                if (ends_in_token ? last_save != empty : !points_into(last_save, text))
                    failures[t]++;
            }
        });
    }
    go = true;
    for (auto &th : pool) th.join();
    for (int t = 0; t < threads; t++) EXPECT_EQ(failures[t], 0) << "thread " << t;
}

} // namespace
