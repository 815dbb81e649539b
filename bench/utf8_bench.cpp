// SPDX-License-Identifier: MIT
// libwchar.hpp's UTF-8 codec, both ways, into a caller's buffer: against
// ICU's u_strToUTF8 / u_strFromUTF8 and glibc's iconv, at 16, 256 and 4,096
// units of ASCII, Latin, CJK and mixed text.
#include <iconv.h>

#include <bit>
#include <memory>
#include <string>
#include <vector>

#include <unicode/ustring.h>

#include <libwchar.hpp>

#include "bench.hpp"

namespace {

using benchmark::DoNotOptimize;
using benchmark::State;

// Text of n units: the characters of each kind drawn at random.
std::u16string text(const std::string &kind, size_t n, uint64_t seed) {
    // The rng is seeded by the caller, so the same kind, n and seed give the same text for all
    // three peers.
    bench::rng r(seed);
    std::u16string s;
    while (s.size() < n) {
        // One draw out of 100 chooses the range: latin is 85 parts ASCII to 15 accented letters,
        // mixed is 40 ASCII, 25 Latin, 30 CJK and 5 pairs. The draw is made even for ascii and
        // cjk, which do not use it.
        const uint32_t pick = r.below(100);
        char32_t c;
        if (kind == "ascii" || (kind == "latin" && pick < 85) || (kind == "mixed" && pick < 40))
            c = 32 + r.below(95);
        else if (kind == "latin" || (kind == "mixed" && pick < 65))
            c = 0xC0 + r.below(0x17F - 0xC0); // Latin-1 and Latin Extended-A letters
        else if (kind == "cjk" || (kind == "mixed" && pick < 95))
            c = 0x4E00 + r.below(0x9FFF - 0x4E00);
        else
            c = 0x1F600 + r.below(0x50); // a pair
        if (c > 0xFFFF) {
            // A pair with only one unit of room is dropped and another character drawn, so the
            // text ends at exactly n units and not in half a pair.
            if (s.size() + 2 > n) continue;
            // For U+1F600 the high unit is 0xD800 + (0xF600 >> 10) = 0xD83D and the low one 0xDC00
            // + 0x200 = 0xDE00. The low ten bits need no subtraction, as 0x10000 has none of them
            // set.
            s += static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
            s += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
        } else {
            s += static_cast<char16_t>(c);
        }
    }
    return s;
}

// The byte order is named because plain "UTF-16" would have glibc put a byte order mark before the
// output. Opening both descriptors here keeps that cost out of the timed loops.
struct iconv_peer {
    iconv_t to_utf8 = iconv_open("UTF-8", std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE");
    iconv_t from_utf8 = iconv_open(std::endian::native == std::endian::little ? "UTF-16LE" : "UTF-16BE", "UTF-8");
};

// Returns the bytes written. iconv moves the pointers and counts down the sizes it is given, so it
// works on this function's own copies, and room keeps the size to subtract from.
size_t through_iconv(iconv_t cd, const void *in, size_t in_bytes, void *out, size_t out_bytes) {
    char *source = static_cast<char *>(const_cast<void *>(in));
    char *target = static_cast<char *>(out);
    const size_t room = out_bytes;
    iconv(cd, &source, &in_bytes, &target, &out_bytes);
    return room - out_bytes;
}

const bool registered = [] {
    auto peer = std::make_shared<iconv_peer>();
    for (const char *kind : {"ascii", "latin", "cjk", "mixed"}) {
        for (size_t n : {size_t{16}, size_t{256}, size_t{4096}}) {
            const std::string workload = std::string(kind) + " " + std::to_string(n);
            auto units = std::make_shared<const std::u16string>(text(kind, n, n + static_cast<unsigned char>(kind[0])));
            auto bytes = std::make_shared<const std::string>(zq::to_utf8(*units));
            // Three bytes a unit is the most UTF-8 needs: a single unit takes up to three, a pair
            // four for its two.
            auto out8 = std::make_shared<std::vector<char>>(units->size() * 3);
            // UTF-16 never has more units than the UTF-8 has bytes, so one unit a byte is enough;
            // ASCII fills it exactly.
            auto out16 = std::make_shared<std::vector<char16_t>>(bytes->size());
            // Bytes read plus bytes written, the same in both directions: 16 units of ASCII count
            // as 32 + 16 = 48.
            const size_t b = units->size() * 2 + bytes->size();

            // The lambdas capture the shared pointers by value, which keeps texts and buffers
            // alive after this initializer returns.
            bench::add("to_utf8", workload, "zq", [=](State &s) {
                for (auto _ : s) DoNotOptimize(zq::to_utf8(*units, out8->data(), out8->size()));
            }, b);
            bench::add("to_utf8", workload, "icu", [=](State &s) {
                for (auto _ : s) {
                    // The status is set afresh each time round because ICU functions return at
                    // once when handed a failure.
                    int32_t length;
                    UErrorCode status = U_ZERO_ERROR;
                    DoNotOptimize(u_strToUTF8(out8->data(), static_cast<int32_t>(out8->size()), &length,
                                              units->data(), static_cast<int32_t>(units->size()), &status));
                }
            }, b);
            bench::add("to_utf8", workload, "glibc", [=](State &s) {
                for (auto _ : s)
                    DoNotOptimize(through_iconv(peer->to_utf8, units->data(), units->size() * 2, out8->data(),
                                                out8->size()));
            }, b);

            bench::add("from_utf8", workload, "zq", [=](State &s) {
                for (auto _ : s) DoNotOptimize(zq::from_utf8(*bytes, out16->data(), out16->size()));
            }, b);
            bench::add("from_utf8", workload, "icu", [=](State &s) {
                for (auto _ : s) {
                    int32_t length;
                    UErrorCode status = U_ZERO_ERROR;
                    DoNotOptimize(u_strFromUTF8(out16->data(), static_cast<int32_t>(out16->size()), &length,
                                                bytes->data(), static_cast<int32_t>(bytes->size()), &status));
                }
            }, b);
            bench::add("from_utf8", workload, "glibc", [=](State &s) {
                for (auto _ : s)
                    DoNotOptimize(through_iconv(peer->from_utf8, bytes->data(), bytes->size(), out16->data(),
                                                out16->size() * 2));
            }, b);
        }
    }
    return true;
}();

} // namespace
