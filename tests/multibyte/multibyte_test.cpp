// SPDX-License-Identifier: MIT
// zq_mbtowc and zq_mbstowcs: one byte per character, zero-extended.
#include <cstdint>
#include <cstring>
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include <libwchar.h>

#include "guarded_units.hpp"
#include "printable.hpp"

using zq::test::guarded;
using zq::test::printable;

namespace {

constexpr zq_wchar guard = guarded::fill;
constexpr size_t failure = static_cast<size_t>(-1);

TEST(Mbtowc, Cases) {
    struct {
        bool with_dst;
        const char *src;
        size_t n;
        int result;
        zq_wchar stored; // guard when nothing may be stored
    } cases[] = {
        {true, nullptr, 0, 0, guard},
        {true, nullptr, 1, 0, guard},
        {true, nullptr, 5, 0, guard},
        {false, nullptr, 5, 0, guard},
        {true, "a", 0, -1, guard},
        {false, "a", 0, -1, guard},
        {true, "\xE9", 5, 1, 0x00E9},
        {true, "\xFF", 1, 1, 0x00FF},
        {true, "\x80", SIZE_MAX, 1, 0x0080},
        {true, "", 1, 0, 0},
        {false, "", 1, 0, guard},
        {false, "a", 1, 1, guard},
        {true, "ab", 2, 1, 'a'},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "case " << (&c - cases));
        zq_wchar unit = guard;
        EXPECT_EQ(zq_mbtowc(c.with_dst ? &unit : nullptr, c.src, c.n), c.result);
        EXPECT_EQ(unit, c.stored);
    }
}

TEST(Mbtowc, EveryByte) {
    for (unsigned b = 1; b < 256; b++) {
        const char byte = static_cast<char>(b);
        zq_wchar unit = guard;
        EXPECT_EQ(zq_mbtowc(&unit, &byte, 1), 1);
        EXPECT_EQ(unit, b);
    }
}

// Converts into a buffer of units with guards around it and checks every
// unit: the expected ones where stores belong, guards everywhere else.
void expect_conversion(const std::string &src, size_t n, size_t result,
                       const std::vector<zq_wchar> &stored) {
    guarded area({}, stored.size());
    EXPECT_EQ(zq_mbstowcs(area.dst(), src.c_str(), n), result);
    const std::u16string want(stored.begin(), stored.end());
    EXPECT_EQ(printable(area.head(stored.size())), printable(want));
    if (const auto at = area.written_outside(stored.size())) ADD_FAILURE() << "unit " << *at << " written";
}

TEST(Mbstowcs, TerminatorExactlyWhenItFits) {
    struct {
        const char *src;
        size_t n;
        size_t result;
        std::vector<zq_wchar> stored;
    } cases[] = {
        {"abc", 0, 0, {}},
        {"abc", 1, 1, {'a'}},
        {"abc", 2, 2, {'a', 'b'}},
        {"abc", 3, 3, {'a', 'b', 'c'}},
        {"abc", 4, 3, {'a', 'b', 'c', 0}},
        {"abc", 100, 3, {'a', 'b', 'c', 0}},
        {"abc", SIZE_MAX, 3, {'a', 'b', 'c', 0}},
        {"", 0, 0, {}},
        {"", 1, 0, {0}},
        {"", SIZE_MAX, 0, {0}},
        {"\xE9\xFF\x80", 4, 3, {0x00E9, 0x00FF, 0x0080, 0}},
        {"\x7F\x80", 2, 2, {0x007F, 0x0080}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.src << "\" n " << c.n);
        expect_conversion(c.src, c.n, c.result, c.stored);
    }
}

TEST(Mbstowcs, EveryByteZeroExtended) {
    std::string src;
    std::vector<zq_wchar> stored;
    for (unsigned b = 1; b < 256; b++) {
        src.push_back(static_cast<char>(b));
        stored.push_back(static_cast<zq_wchar>(b));
    }
    stored.push_back(0);
    expect_conversion(src, 256, 255, stored);
    stored.pop_back();
    expect_conversion(src, 255, 255, stored);
}

TEST(Mbstowcs, NullDestinationGivesTheLength) {
    for (const std::string &src :
         {std::string(), std::string("abc"), std::string("\x80\xFF"), std::string(1000, 'q')}) {
        for (size_t n : {size_t{0}, size_t{1}, SIZE_MAX})
            EXPECT_EQ(zq_mbstowcs(nullptr, src.c_str(), n), src.size());
    }
}

// The usual way to size a buffer: ask for the length, allow one unit more.
TEST(Mbstowcs, SizingIdiom) {
    for (const char *src : {"", "x", "hello, world", "caf\xE9 \xFF\x80"}) {
        SCOPED_TRACE(src);
        const size_t n = zq_mbstowcs(nullptr, src, 0);
        ASSERT_EQ(n, std::strlen(src));
        guarded area({}, n + 1);
        EXPECT_EQ(zq_mbstowcs(area.dst(), src, n + 1), n);
        EXPECT_EQ(area.dst()[n], 0);
        EXPECT_TRUE(area.fill_outside(n + 1));
        EXPECT_EQ(zq_wcslen(area.dst()), n);
        for (size_t k = 0; k < n; k++) EXPECT_EQ(area.dst()[k], static_cast<unsigned char>(src[k]));
    }
}

// Source and destination in one area, with the source at a byte offset and
// the destination at a unit offset.
// The area as a conversion leaves it: the first `stored` units of the text
// (its terminator counted as a unit 0) at the destination, in the byte order
// of the machine, over the area as it was.
std::vector<unsigned char> after_stores(std::vector<unsigned char> area, const char *text,
                                        size_t dst_offset, size_t stored) {
    for (size_t k = 0; k < stored; k++) {
        const zq_wchar unit = static_cast<unsigned char>(text[k]);
        std::memcpy(area.data() + 2 * (dst_offset + k), &unit, sizeof unit);
    }
    return area;
}

// Runs zq_mbstowcs with the text at byte src_offset and the destination at
// unit dst_offset of one area; gives the result and the area after.
std::pair<size_t, std::vector<unsigned char>> convert_in(std::vector<unsigned char> &area,
                                                         const char *text, size_t src_offset,
                                                         size_t dst_offset, size_t n) {
    alignas(8) unsigned char memory[64];
    std::memset(memory, 0xAA, sizeof memory);
    std::memcpy(memory + src_offset, text, std::strlen(text) + 1);
    area.assign(memory, memory + sizeof memory);
    auto *dst = reinterpret_cast<zq_wchar *>(memory) + dst_offset;
    const size_t r = zq_mbstowcs(dst, reinterpret_cast<const char *>(memory + src_offset), n);
    return {r, std::vector<unsigned char>(memory, memory + sizeof memory)};
}

struct overlap_case {
    const char *text;
    size_t src_offset; // bytes
    size_t dst_offset; // units
    size_t n;
    size_t result;
    size_t stored; // units stored before the result
};

TEST(Mbstowcs, Overlapping) {
    const overlap_case cases[] = {
        // In place: the first store lands on byte 1 before it is read.
        {"abc", 0, 0, 10, failure, 1},
        {"abc", 0, 0, 1, failure, 1},
        // In place with nothing stored.
        {"abc", 0, 0, 0, 0, 0},
        // The destination inside the string, ahead of the reading.
        {"abcdef", 0, 1, 10, failure, 1},
        // The destination ahead, on the terminator only.
        {"ab", 0, 1, 10, failure, 1},
        // The destination behind the source: stores 0 to 3 land on bytes
        // already read, store 4 on byte 9, not read yet.
        {"abcdefgh", 4, 0, 20, failure, 5},
        // The store over the byte just read and the one before it: harmless,
        // whatever the byte reads back as afterwards.
        {"a", 1, 0, 1, 1, 1},
        {"a", 1, 0, 10, 1, 2},
        {"abc", 3, 0, 10, 3, 4},
        // Behind the source, landing only on bytes already read: success.
        {"abc", 6, 0, 10, 3, 4},
        {"abcd", 6, 0, 10, 4, 5},
        // Right behind and adjacent: no overlap.
        {"ab", 6, 0, 10, 2, 3},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << "\"" << c.text << "\" source at byte " << c.src_offset
                                        << ", destination at unit " << c.dst_offset);
        std::vector<unsigned char> before;
        const auto [result, after] = convert_in(before, c.text, c.src_offset, c.dst_offset, c.n);
        EXPECT_EQ(result, c.result);
        EXPECT_EQ(after, after_stores(before, c.text, c.dst_offset, c.stored));
    }
}

// Every layout of a short text and a destination in one area: the call
// fails exactly when a store lands on a source byte not read yet, the
// terminator included, and so depends on the addresses alone, never on the
// byte order.
TEST(Mbstowcs, OverlapFailsExactlyOnAStoreOverAnUnreadByte) {
    const char *texts[] = {"", "a", "ab", "abc", "abcd", "abcde", "abcdef"};
    for (const char *text : texts) {
        const size_t length = std::strlen(text);
        for (size_t src = 0; src <= 16; src++) {
            for (size_t dst = 0; dst <= 8; dst++) {
                for (size_t n = 0; n <= length + 2; n++) {
                    SCOPED_TRACE(testing::Message()
                                 << "\"" << text << "\" source at byte " << src
                                 << ", destination at unit " << dst << ", n " << n);
                    const size_t stores = n > length ? length + 1 : n;
                    size_t result = stores > length ? length : stores, stored = stores;
                    for (size_t k = 0; k < stores; k++) {
                        // Store k covers bytes 2(dst + k) and the one after;
                        // bytes src + k + 1 to src + length are unread.
                        const size_t first = 2 * (dst + k), unread = src + k + 1;
                        if (unread <= src + length && first + 1 >= unread &&
                            first <= src + length) {
                            result = failure, stored = k + 1;
                            break;
                        }
                    }
                    std::vector<unsigned char> before;
                    const auto [r, after] = convert_in(before, text, src, dst, n);
                    ASSERT_EQ(r, result);
                    ASSERT_EQ(after, after_stores(before, text, dst, stored));
                }
            }
        }
    }
}

} // namespace
