// SPDX-License-Identifier: MIT
// The same results on every platform: a fixed, seeded battery of calls over
// all thirty functions, each result written as a line of text that does not
// depend on the platform (positions instead of pointers, units as escapes,
// doubles by their bits).  The text's digests are committed in
// battery.digest; every platform must give exactly them.  What follows the
// data model ('l' and 'p' in formats, counts stored by "%ln") is held apart,
// in a small text of its own per data model: lp64.txt and ilp32.txt.
//
//   libwchar_golden_test --golden-text=FILE     also write the battery's text
//   libwchar_golden_test --golden-digests=FILE  write the digests to commit
//   libwchar_golden_test --golden-model=FILE    write this data model's text
#include <algorithm>
#include <cerrno>
#include <cinttypes>
#include <climits>
#include <cstdarg>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include <libwchar.h>

#include "guarded_units.hpp"
#include "printable.hpp"

using zq::test::guarded;
using zq::test::printable;

namespace {

// Set by main from the command line before the tests run. An empty path means that the test writes
// no such file.
std::string text_path, digests_path, model_path;

// splitmix64: the same numbers from the same seed everywhere, unlike the
// standard distributions, whose results differ between library builds.  No
// expression here takes two numbers unsequenced: compilers order function
// arguments differently on different platforms.
class Random {
  public:
    explicit Random(std::uint64_t seed) : state_(seed) {}
    std::uint64_t next() {
        // The state moves by an odd constant and wraps modulo 2^64, so it takes every 64-bit value
        // once before it repeats. The lines below only mix a copy of it.
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15u);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
        return z ^ (z >> 31);
    }
    // 0 to n - 1 (n at least 1).
    unsigned below(unsigned n) { return static_cast<unsigned>(next() % n); }
    // Both ends are included: between(-3, 3) draws below(7), which is 0 to 6, and returns -3 to 3.
    // high - low + 1 must fit an int and be at least 1.
    int between(int low, int high) {
        return low + static_cast<int>(below(static_cast<unsigned>(high - low + 1)));
    }
    bool one_in(unsigned n) { return below(n) == 0; }
    // A 64-bit pattern of a random magnitude.
    std::uint64_t bits() {
        // Drawn in a statement of its own, so that the pattern always comes before the shift
        // count. The count is 0 to 63, which keeps the shift defined; a count of 60 leaves a value
        // of at most 15.
        const std::uint64_t b = next();
        return b >> below(64);
    }

  private:
    std::uint64_t state_;
};

// Passing an earlier result as `hash` continues over text that comes in pieces: the digest is the
// same as for the pieces joined.
std::uint64_t fnv1a(std::string_view bytes, std::uint64_t hash = 0xCBF29CE484222325u) {
    for (const char c : bytes) {
        // Without the cast a byte from 0x80 up would be sign-extended where char is signed, and
        // the digest would depend on the platform.
        hash ^= static_cast<unsigned char>(c);
        hash *= 0x100000001B3u;
    }
    return hash;
}

std::string hex(std::uint64_t v) {
    // Sixteen digits and the final 0. The width is fixed, so 0x1F gives 000000000000001f.
    char out[17];
    std::snprintf(out, sizeof out, "%016" PRIx64, v);
    return out;
}

// The lines of a battery, kept whole so that a mismatch can show them.
class Text {
  public:
    // Takes any mix of strings, characters and numbers. The caller's arguments are evaluated
    // before this runs and in no fixed order, so the batteries make their random draws in earlier
    // statements and pass only the results.
    template <typename... Parts>
    void line(const Parts &...parts) {
        // The offset is noted before anything is appended, so it marks the first character of the
        // new line. The fold over the comma operator then appends the parts from left to right.
        starts_.push_back(all_.size());
        (append(parts), ...);
        all_ += '\n';
    }
    const std::string &all() const { return all_; }
    size_t lines() const { return starts_.size(); }
    // Lines [first, last) as one string.
    std::string_view span(size_t first, size_t last) const {
        const size_t from = starts_[first],
                     to = last < starts_.size() ? starts_[last] : all_.size();
        return std::string_view(all_).substr(from, to - from);
    }

  private:
    void append(const std::string &s) { all_ += s; }
    void append(const char *s) { all_ += s; }
    void append(char c) { all_ += c; }
    // Strings and characters match the overloads above equally well, and a non-template wins such
    // a tie, so what arrives here is a number. Numbers are written in decimal.
    template <typename T>
    void append(T v) {
        all_ += std::to_string(v);
    }
    std::string all_;
    std::vector<size_t> starts_;
};

std::string show(const zq_wchar *s, size_t n) {
    return printable({s, n});
}
std::string show(const std::u16string &s) {
    return printable(s);
}
// Printable ASCII stays as it is, except the quote and the backslash, which are escaped so that
// the text stays unambiguous. Other bytes become four characters: 0x0A gives \x0A.
std::string show_bytes(const std::string &s) {
    std::string out = "\"";
    for (const char ch : s) {
        // As an unsigned value the byte is at most 0xFF, so "%02X" gives two digits and esc cannot
        // overflow.
        const auto c = static_cast<unsigned char>(ch);
        char esc[6];
        std::snprintf(esc, sizeof esc,
                      c >= 0x20 && c < 0x7F && c != '"' && c != '\\' ? "%c" : "\\x%02X", c);
        out += esc;
    }
    return out + "\"";
}
std::string position(const zq_wchar *p, const zq_wchar *base) {
    return p ? std::string("@") + std::to_string(p - base) : std::string("null");
}

// A fresh output area between guard units; what a call stored, and whether
// it wrote past the place it may.
constexpr zq_wchar guard = guarded::fill;
// More than the 600 units that the format and list batteries offer at most, so a call that runs
// past its capacity still lands inside the area, where it can be seen.
constexpr size_t room = 640;

struct Area : guarded {
    Area() : guarded({}, room) {}
    // The units up to and including the first 0 within `extent`, and a mark
    // for any unit written after them.
    std::string stored(size_t extent) const {
        // A 0 that is found is counted in: "abc" shows 4 units. With no 0 inside the extent,
        // exactly `extent` units are shown, and the search does not read beyond them.
        size_t n = 0;
        while (n < extent && dst()[n] != 0) n++;
        return exactly(n < extent ? n + 1 : n);
    }
    // What a formatting call with this result stored: the output and its 0
    // (units 0 inside it included), or the capacity's units for -1.
    std::string printed(int result, size_t capacity) const {
        // A result of 5 shows 6 units. A negative result has no length to go by, so everything the
        // call was allowed to touch goes into the text.
        return exactly(result >= 0 ? static_cast<size_t>(result) + 1 : capacity);
    }
    // The first n units, and a mark for any unit written outside them.
    std::string exactly(size_t n) const {
        // The mark becomes part of the line, so a stray write changes the digest just as a wrong
        // result does.
        if (const auto spill = written_outside(n))
            return show(dst(), n) + " spill@" + std::to_string(*spill);
        return show(dst(), n);
    }
};

// ---------------------------------------------------------------- formatting

struct Directive {
    // The flags are kept in the order drawn, repeats included, and are written out unchanged.
    std::string flags, size;
    char conversion = 'd';
    // With a star, the number below is passed as an argument and does not appear in the format.
    // bare_point writes a precision of 0 as "." alone.
    bool star_width = false, star_precision = false, bare_point = false;
    int width = -1, precision = -1; // -1: none written
};

// Puts the parts in the order that printf formats have: flags, width, precision, size, conversion.
// Flags "-+", width 12, a starred precision, size "ll" and 'd' give "%-+12.*lld".
std::string directive_text(const Directive &d) {
    std::string t = std::string("%") + d.flags;
    // The star is asked for first, because `width` then holds the argument's value, which may be
    // negative and must not be taken for "none written".
    if (d.star_width)
        t += "*";
    else if (d.width >= 0)
        t += std::to_string(d.width);
    if (d.star_precision)
        t += ".*";
    else if (d.precision >= 0)
        t += d.bare_point ? "." : std::string(".") + std::to_string(d.precision);
    return t + d.size + d.conversion;
}

double any_double(Random &r) {
    // Three draws in eight take a raw bit pattern; each other kind of value gets one in eight.
    switch (r.below(8)) {
    case 0:
    case 1:
    case 2: {
        // Any 64 bits form a double. The exponent is spread evenly here, so about one in 2048 is
        // an infinity or a NaN.
        const std::uint64_t b = r.next();
        double d;
        std::memcpy(&d, &b, sizeof d);
        return d;
    }
    // Decimal values come from the C library's strtod, which rounds
    // correctly everywhere; arithmetic on doubles here could round twice on
    // a platform with wider registers.
    case 3: { // short decimal numbers, many of them ties when rounded
        char text[40];
        const int digits = r.between(-100000, 100000);
        const char *half = r.one_in(2) ? "5" : "";
        const unsigned exponent = r.below(12);
        // Digits 12 with the extra 5 and exponent 1 give "125e-1", which is 12.5, exactly halfway
        // when rounded to a whole number.
        std::snprintf(text, sizeof text, "%d%se-%u", digits, half, exponent);
        return std::strtod(text, nullptr);
    }
    case 4: { // powers of ten over the whole range
        char text[16];
        const char *one = r.one_in(2) ? "-1" : "1";
        // The range passes both ends of a double: 1e-330 becomes zero and 1e310 becomes infinity.
        const int exponent = r.between(-330, 310);
        std::snprintf(text, sizeof text, "%se%d", one, exponent);
        return std::strtod(text, nullptr);
    }
    case 5: { // a few units in the last place next to a power of ten
        char text[16];
        std::snprintf(text, sizeof text, "1e%d", r.between(0, 40));
        const double d = std::strtod(text, nullptr);
        std::uint64_t b;
        std::memcpy(&b, &d, sizeof b);
        // For positive finite doubles, neighbouring bit patterns are neighbouring values. A
        // negative step is converted to unsigned and wraps, so adding it subtracts; 1 to 1e40 are
        // far enough from zero and infinity to stay finite and positive.
        b += static_cast<std::uint64_t>(r.between(-3, 3));
        double near;
        std::memcpy(&near, &b, sizeof near);
        return near;
    }
    case 6: {
        static const std::uint64_t special[] = {
            0x0000000000000000, 0x8000000000000000, 0x7FF0000000000000, 0xFFF0000000000000,
            0x7FF8000000000000, 0xFFF8000000000000, 0x7FF0000000000001, 0x0000000000000001,
            0x000FFFFFFFFFFFFF, 0x0010000000000000, 0x7FEFFFFFFFFFFFFF, 0x3FB999999999999A,
            0x3FF0000000000000, 0x4024000000000000, 0x3FE0000000000000, 0x44B52D02C7E14AF6};
        double d;
        // The bound is the length of the table and has to change with it.
        std::memcpy(&d, &special[r.below(16)], sizeof d);
        return d;
    }
    default: // small random binary fractions
        // The numerator has at most 21 bits and the divisor is a power of two, so the division is
        // exact and cannot round differently anywhere. For example, 3 over 1 << 2 is 0.75.
        const int numerator = r.between(-1 << 20, 1 << 20);
        return static_cast<double>(numerator) / static_cast<double>(1 << r.below(24));
    }
}

// A signalling NaN would come back quiet from the x87 registers that 32-bit
// x86 returns doubles in; the battery takes quiet ones only.
double random_double(Random &r) {
    const double d = any_double(r);
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    // An exponent of all ones with a nonzero fraction is a NaN; infinities have a zero fraction
    // and pass unchanged. Setting the top fraction bit gives the same pattern whether or not the
    // return from any_double has already made the value quiet.
    if ((b & 0x7FF0000000000000u) == 0x7FF0000000000000u && (b & 0x000FFFFFFFFFFFFFu) != 0)
        b |= 0x0008000000000000u;
    double quiet;
    std::memcpy(&quiet, &b, sizeof quiet);
    return quiet;
}

// The bits tell apart what a decimal form could merge, such as 0 and -0 or two NaNs.
std::string bits_of(double d) {
    std::uint64_t b;
    std::memcpy(&b, &d, sizeof b);
    return "d:" + hex(b);
}

std::u16string random_units(Random &r, size_t most) {
    // The length is 0 to `most`, both included.
    std::u16string s(r.below(static_cast<unsigned>(most + 1)), u'a');
    for (auto &u : s) {
        // One unit in four is anything from 1 to 0xFFFF, lone surrogates included, one is from
        // 0x80 to 0xFF, and the other two are printable ASCII. No case yields 0, so s.c_str() read
        // as a C string has exactly s.size() units.
        switch (r.below(4)) {
        case 0: u = static_cast<zq_wchar>(1 + r.below(0xFFFF)); break;
        case 1: u = static_cast<zq_wchar>(0x80 + r.below(0x80)); break;
        default: u = static_cast<zq_wchar>(0x20 + r.below(0x5F)); break;
        }
    }
    return s;
}
std::string random_bytes(Random &r, size_t most) {
    std::string s(r.below(static_cast<unsigned>(most + 1)), 'a');
    // One byte in three is anything from 1 to 255, the rest are printable ASCII. 0 is left out, so
    // the C string is as long as the std::string.
    for (auto &c : s) c = static_cast<char>(r.one_in(3) ? 1 + r.below(255) : 0x20 + r.below(0x5F));
    return s;
}

// One call of a random directive with literal text around it and a sentinel
// directive after it, which shows that the directive took its argument.
class FormatBattery {
  public:
    FormatBattery(Random &r, Text &out) : r_(r), out_(out) {}

    // Each round goes through one(), which builds the format and leaves it in the members, then
    // argument(), which picks a value of the matching type, and then call(), which formats it and
    // adds the line.
    void run(int calls) {
        for (int i = 0; i < calls; i++) one();
    }

  private:
    Directive random_directive() {
        Directive d;
        static const char conversions[] = "diouxXeEfFgGcsn%";
        // Integers and floats most often; the rest often enough.
        const unsigned pick = r_.below(40);
        // Picks 0 to 11 are integers, 12 to 29 floats, and the last ten of the forty take any of
        // the sixteen conversions. 'c', 's', 'n' and '%' come only from that last group.
        d.conversion = pick < 12   ? "diouxX"[pick % 6]
                       : pick < 30 ? "eEfFgG"[pick % 6]
                                   : conversions[r_.below(16)];
        // Up to four flags, repeats and conflicting pairs included.
        for (unsigned n = r_.below(5); n > 0; n--) d.flags += "-+ #0"[r_.below(5)];
        switch (r_.below(5)) {
        case 0:
            d.star_width = true;
            // Only a star can bring in a negative width: written in the format, its minus sign
            // would be read as a flag.
            d.width = r_.between(-40, 40);
            break;
        case 1:
        case 2: d.width = r_.one_in(20) ? r_.between(500, 512) : r_.between(0, 40); break;
        default: break;
        }
        switch (r_.below(5)) {
        case 0:
            d.star_precision = true;
            d.precision = r_.between(-5, 40);
            break;
        case 1:
        case 2:
            d.precision = r_.one_in(20) ? r_.between(495, 515) : r_.between(0, 40);
            // Drawn only for a precision of 0, so that both spellings, "." and ".0", are tried.
            d.bare_point = d.precision == 0 && r_.one_in(2);
            break;
        default: break;
        }
        // Every size the parser knows, 'l' only where it does not follow the
        // data model; unaccepted pairs are invalid directives, also tested.
        static const char *const sizes[] = {"", "", "", "hh", "h", "ll", "L"};
        // Three of the seven entries are empty, so no size is the most frequent choice.
        d.size = sizes[r_.below(7)];
        const bool wide_ok = d.conversion == 'c' || d.conversion == 's' ||
                             std::strchr("eEfFgG", d.conversion) != nullptr;
        // The second draw is made only if the conversion can take 'l'. Changing such a condition
        // shifts all the numbers that follow, and with them nearly every later line of the
        // battery.
        if (wide_ok && r_.one_in(2)) d.size = "l";
        return d;
    }

    void one() {
        Directive d = random_directive();
        std::string format;
        if (!r_.one_in(3)) {
            // One to three copies of the same character; a third of the formats start directly
            // with the directive.
            const unsigned length = 1 + r_.below(3);
            format.assign(length, "ab<"[r_.below(3)]);
        }
        format += directive_text(d);
        const bool sentinel = !r_.one_in(4);
        // call_with passes 7 for this directive. If the one before it took too much or too little
        // from the argument list, some other number appears after the bar.
        if (sentinel) format += "|%d";
        if (r_.one_in(3)) format += ">";
        // No argument is passed for the "%d" here, so the battery depends on formatting having
        // ended at "%q".
        if (r_.one_in(40)) format += "%q%d"; // an invalid directive later on
        // Every character of the format is ASCII, so widening each char gives the right unit.
        format_ = std::u16string(format.begin(), format.end());
        // One call in five gets 0 to 23 units, which tries an empty buffer and output that does
        // not fit.
        capacity_ = r_.one_in(5) ? r_.below(24) : 600;
        sentinel_ = sentinel;
        // The line carries all the inputs, star arguments included, so a single differing line is
        // enough to repeat the call.
        line_ = show(format_) + " cap=" + std::to_string(capacity_);
        if (d.star_width) line_ += std::string(" w=") + std::to_string(d.width);
        if (d.star_precision) line_ += std::string(" p=") + std::to_string(d.precision);
        // One bit for each star: 1 for the width, 2 for the precision, 3 for both. call() picks
        // its argument list by this number.
        stars_ = (d.star_width ? 1 : 0) + (d.star_precision ? 2 : 0);
        star_w_ = d.width;
        star_p_ = d.precision;
        argument(d);
    }

    // The value for the directive, as the type that its conversion and size
    // take.
    void argument(const Directive &d) {
        // "L" on an integer conversion is given a long long, just like "ll".
        const bool ll = d.size == "ll" || d.size == "L";
        switch (d.conversion) {
        case 'd':
        case 'i':
            if (ll) {
                // bits() tends to give values with many leading zeros, so its complement gives
                // negative numbers of all magnitudes: 5 becomes -6.
                const long long v = static_cast<long long>(r_.one_in(2) ? r_.bits() : ~r_.bits());
                call("ll:" + std::to_string(v), v);
            } else {
                // "hh" and "h" come here too. A variadic argument narrower than int is promoted to
                // int anyway, so the full value is passed, and values that do not fit the small
                // type are covered.
                const int v = static_cast<int>(
                    static_cast<std::uint32_t>(r_.one_in(2) ? r_.bits() : ~r_.bits()));
                call("i:" + std::to_string(v), v);
            }
            break;
        case 'o':
        case 'u':
        case 'x':
        case 'X':
            if (ll) {
                const unsigned long long v = r_.bits();
                call("ull:" + std::to_string(v), v);
            } else {
                const unsigned v = static_cast<std::uint32_t>(r_.bits());
                call("u:" + std::to_string(v), v);
            }
            break;
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G': {
            const double v = random_double(r_);
            // A variadic call does not convert between double and long double, so the argument
            // must have the very type that the size names. Widening a double is exact.
            if (d.size == "L")
                call("L" + bits_of(v), static_cast<long double>(v));
            else
                call(bits_of(v), v);
            break;
        }
        case 'c': {
            // All 32 bits are random, so most values do not fit one unit.
            const int v = static_cast<int>(static_cast<std::uint32_t>(r_.next()));
            call("i:" + std::to_string(v), v);
            break;
        }
        case 's': {
            // With '#', a length-prefixed string: its first element holds the
            // length in its low 8 bits, and that many follow.
            const bool counted = d.flags.find('#') != std::string::npos;
            if (d.size == "l") {
                std::u16string s = random_units(r_, 24);
                if (counted) {
                    const auto length = static_cast<unsigned>(s.size());
                    // Fills the upper 8 bits half of the time: a length of 5 with 0x4100 gives
                    // 0x4105, which still means 5 units. The text has at most 24 units, so the
                    // length itself never reaches those bits.
                    const unsigned high = r_.one_in(2) ? r_.below(256) << 8 : 0;
                    s.insert(s.begin(), static_cast<zq_wchar>(length | high));
                    // Sometimes puts a 0 inside the counted text. The index starts at 1, so the
                    // length element is not overwritten.
                    if (length > 0 && r_.one_in(4)) s[1 + r_.below(length)] = 0;
                }
                call(show(s), s.c_str());
            } else {
                std::string s = random_bytes(r_, 24);
                if (counted) s.insert(s.begin(), static_cast<char>(s.size()));
                call(show_bytes(s), s.c_str());
            }
            break;
        }
        case 'n':
            if (d.size == "hh") {
                // The starting value shows in the text when nothing is stored: 85 here, 21845 for
                // the wider types. Each branch passes a pointer to exactly the type its size
                // names, since a wider store would run over the variable.
                signed char v = 0x55;
                call("n", &v);
                out_.line("  n=", static_cast<int>(v));
            } else if (d.size == "h") {
                short v = 0x5555;
                call("n", &v);
                out_.line("  n=", v);
            } else if (ll) {
                long long v = 0x5555;
                call("n", &v);
                out_.line("  n=", v);
            } else {
                int v = 0x5555;
                call("n", &v);
                out_.line("  n=", v);
            }
            break;
        // A '%' takes no value, so only the star arguments and the sentinel are passed.
        default: call("-"); break;
        }
    }

    template <typename... Value>
    void call(const std::string &shown, Value... value) {
        Area area;
        // The star arguments come before the value, width first, in the order in which the
        // directive takes them.
        const int result = stars_ == 3   ? call_with(area, star_w_, star_p_, value...)
                           : stars_ == 1 ? call_with(area, star_w_, value...)
                           : stars_ == 2 ? call_with(area, star_p_, value...)
                                         : call_with(area, value...);
        out_.line(line_, " ", shown, " -> ", result, " ", area.printed(result, capacity_));
    }
    template <typename... Args>
    int call_with(Area &area, Args... args) {
        return sentinel_ ? zq_swprintf(area.dst(), capacity_, format_.c_str(), args..., 7)
                         : zq_swprintf(area.dst(), capacity_, format_.c_str(), args...);
    }

    Random &r_;
    Text &out_;
    // What one() has prepared for the call in progress. It is kept in members so that argument()
    // and call() need to pass on only the value, whose type differs from case to case.
    std::u16string format_;
    std::string line_;
    size_t capacity_ = 0;
    bool sentinel_ = false;
    int stars_ = 0, star_w_ = 0, star_p_ = 0;
};

// zq_vswprintf with several directives in one list.
int through_list(zq_wchar *buffer, size_t n, const zq_wchar *format, ...) {
    va_list args;
    va_start(args, format);
    // The result is held in a variable because va_end has to run in this function before it
    // returns.
    const int result = zq_vswprintf(buffer, n, format, args);
    va_end(args);
    return result;
}

void list_battery(Random &r, Text &out) {
    for (int i = 0; i < 2000; i++) {
        const int a = static_cast<int>(static_cast<std::uint32_t>(r.bits()));
        const unsigned long long b = r.bits();
        const double c = random_double(r);
        const std::u16string s = random_units(r, 8);
        const std::string t = random_bytes(r, 8);
        // The two draws are in order: each declarator is complete before the next one starts.
        const int w = r.between(-12, 12), p = r.between(-2, 12);
        Area area;
        const size_t cap = r.one_in(4) ? r.below(40) : 600;
        // Stays -1 in the text if the call fails before it reaches "%n".
        int n = -1;
        // The stars take w and p, each just before its value: w with a, then p with b. `a` is
        // passed a second time at the end, for "%lc". A directive that takes the wrong size from
        // the list disturbs those after it.
        const int result = through_list(area.dst(), cap, u"%+*d|%#.*llx|%-12.4g|%ls|%n%5s|%lc%%", w,
                                        a, p, b, c, s.c_str(), &n, t.c_str(), a);
        out.line("list ", w, " ", a, " ", p, " ", b, " ", bits_of(c), " ", show(s), " ",
                 show_bytes(t), " cap=", cap, " -> ", result, " n=", n, " ",
                 area.printed(result, cap));
    }
}

// ------------------------------------------------------------------- parsing

std::u16string number_text(Random &r) {
    // Built in the order a number is read: up to three spaces, perhaps a sign, a prefix, digits,
    // and perhaps one more character that may end the number.
    std::u16string s;
    static const zq_wchar spaces[] = {u' ', u'\t', u'\n', u'\v', u'\f', u'\r', 0x3000, 0xA0, 0x85};
    for (unsigned n = r.below(4); n > 0; n--) s += spaces[r.below(9)];
    if (r.one_in(2)) s += u"+-"[r.below(2)];
    // Besides no prefix and the usual ones, there are near misses: an "x" without its 0, and
    // "00x".
    static const char16_t *const prefixes[] = {u"", u"", u"0", u"0x", u"0X", u"x", u"00x"};
    s += prefixes[r.below(7)];
    static const char16_t digits[] =
        u"0123456789abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ";
    const unsigned length = r.one_in(4) ? r.below(40) : r.below(12);
    // Half of the digits are decimal and half come from the whole table, so many texts hold a
    // digit that is too large for the base, and parsing has to stop there.
    for (unsigned i = 0; i < length; i++) s += digits[r.below(r.one_in(2) ? 10 : 62)];
    // The last two of the seven are zeros from other scripts, which are digits in Unicode but not
    // in ASCII.
    if (r.one_in(3)) s += u" .-+z\u0660\uFF10"[r.below(7)];
    return s;
}

void parse_battery(Random &r, Text &out) {
    for (int i = 0; i < 30000; i++) {
        const std::u16string s = number_text(r);
        int base = static_cast<int>(r.below(37));
        // Half of the 1s become 0. One text in fifty then gets 37 or -1, so bases just outside 2
        // to 36 are tried as well.
        if (base == 1) base = r.one_in(2) ? 1 : 0;
        if (r.one_in(50)) base = r.one_in(2) ? 37 : -1;
        zq_wchar *end = nullptr;
        // Cleared before each call, because a successful call need not reset errno and an earlier
        // error would be reported again.
        errno = 0;
        const std::int32_t v = zq_wcstol(s.c_str(), &end, base);
        // Taken at once, since building the strings for the line may itself change errno.
        const int e = errno;
        // ERANGE is shown by name and any other error only as "errno", because the numbers behind
        // the names differ between platforms.
        out.line("wcstol ", show(s), " ", base, " -> ", v, " ", position(end, s.c_str()),
                 e == ERANGE ? " ERANGE"
                 : e         ? " errno"
                             : "");
        // Every fourth text also goes through zq_wtoi and through zq_wcstol without an end
        // pointer.
        if (i % 4 == 0) {
            errno = 0;
            const std::int32_t w = zq_wtoi(s.c_str());
            out.line("wtoi ", show(s), " -> ", w, errno == ERANGE ? " ERANGE" : "");
            errno = 0;
            const std::int32_t x = zq_wcstol(s.c_str(), nullptr, base);
            out.line("wcstol-null-end -> ", x, errno == ERANGE ? " ERANGE" : "");
        }
    }
}

// ---------------------------------------------------------------- tokenizing

void tokenize_battery(Random &r, Text &out) {
    static const zq_wchar alphabet[] = {u'a', u'b',   u'c',   u',',  u' ',
                                        u';', 0x3000, 0xFFFF, 0x100, 0x2C};
    for (int i = 0; i < 4000; i++) {
        std::u16string s(r.below(30), u'a');
        for (auto &u : s) u = alphabet[r.below(10)];
        const std::u16string original = s;
        // The text is shown before the first call, because tokenizing writes zeros into s. The end
        // of the line shows it again with those zeros in place.
        std::string line = std::string("wcstok ") + show(s);
        zq_wchar *save = nullptr;
        // The first call gets the text and the later ones null, so they continue from `save`. The
        // loop ends at the first null token.
        for (zq_wchar *from = s.data();; from = nullptr) {
            std::u16string delimiters(r.below(4), u',');
            // Entries 3 to 9 of the alphabet are the delimiters; the letters before them only
            // occur in the text. The set is drawn anew for each call and may be empty.
            for (auto &u : delimiters) u = alphabet[3 + r.below(7)];
            zq_wchar *token = zq_wcstok(from, delimiters.c_str(), &save);
            line += std::string(" ") + show(delimiters) + ":";
            if (!token) {
                line += "null";
                break;
            }
            line += position(token, s.c_str()) + "+" + std::to_string(zq_wcslen(token));
            // One past the last unit still counts as inside, since the final 0 is there. A pointer
            // elsewhere has no position that means the same everywhere, so only whether it points
            // to a 0 is shown.
            const bool inside = save >= s.c_str() && save <= s.c_str() + s.size();
            line += inside ? std::string(" save") + position(save, s.c_str())
                           : std::string(" save=other") + (*save ? "!" : "0");
        }
        out.line(line, " -> ", show(s));
    }
}

// ------------------------------------------------------- classes and case

void class_battery(Text &out) {
    std::vector<zq_wint> values;
    for (zq_wint c = 0; c <= 0xFFFF; c++) values.push_back(c);
    // Values above 0xFFFF whose lower bits look like a character: 0x10041 cut to 16 bits would be
    // 'A'. They show whether the whole value is examined.
    for (zq_wint c :
         {0x10000u, 0x10041u, 0x10061u, 0x7FFFFFFFu, 0x80000041u, 0xFFFFFF41u, 0xFFFFFFFFu})
        values.push_back(c);
    // 65536 units and these seven give 65543 lines. The results are written as returned, so a
    // different nonzero value for "true" also changes the digest.
    for (zq_wint c : values)
        out.line("class ", c, " ", zq_iswdigit(c), " ", zq_iswalpha(c), " ", zq_iswspace(c), " ",
                 zq_iswupper(c), " ", zq_towlower(c), " ", zq_towupper(c));
}

// -------------------------------------------------------------- narrow text

void narrow_battery(Random &r, Text &out) {
    for (int b = 0; b < 256; b++) {
        const char s[3] = {static_cast<char>(b), 'x', 0};
        for (size_t n : {size_t{0}, size_t{1}, size_t{2}, SIZE_MAX}) {
            // If nothing is stored, the guard value appears in the line.
            zq_wchar u = guard;
            // A statement of its own, so that the store into u is done before u is read for the
            // line.
            const int stored = zq_mbtowc(&u, s, n);
            out.line("mbtowc ", b, " ", n == SIZE_MAX ? std::string("max") : std::to_string(n),
                     " -> ", stored, " ", static_cast<unsigned>(u), " ", zq_mbtowc(nullptr, s, n));
        }
    }
    zq_wchar u = guard;
    out.line("mbtowc null -> ", zq_mbtowc(&u, nullptr, 1), " ", static_cast<unsigned>(u));
    for (int i = 0; i < 3000; i++) {
        const std::string s = random_bytes(r, 30);
        // Counts of 0 to 33 against texts of 0 to 30 bytes fall short of the text, match it and
        // exceed it.
        const size_t n = r.one_in(8) ? SIZE_MAX : r.below(34);
        Area area;
        const size_t result = zq_mbstowcs(area.dst(), s.c_str(), n);
        // SIZE_MAX is written as "max", because its number depends on the width of size_t. The
        // extent shown is held to the size of the area.
        out.line("mbstowcs ", show_bytes(s), " ",
                 n == SIZE_MAX ? std::string("max") : std::to_string(n), " -> ",
                 static_cast<unsigned long long>(result), " ", area.stored(n < room ? n : room),
                 " null:", static_cast<unsigned long long>(zq_mbstowcs(nullptr, s.c_str(), 0)));
    }
}

// Source and destination in one area: whether the call fails follows from
// the addresses alone, so the results are the same in either byte order.
void overlap_battery(Random &r, Text &out) {
    for (int i = 0; i < 1000; i++) {
        // 48 units are 96 bytes. The source ends by byte 60 (39 + 20 + the final 0) and the
        // destination by unit 46 (23 + 23), so every draw fits.
        zq_wchar area[48];
        std::fill(std::begin(area), std::end(area), guard);
        const std::string s = random_bytes(r, 20);
        auto *bytes = reinterpret_cast<char *>(area);
        const size_t from = r.below(40);
        std::memcpy(bytes + from, s.c_str(), s.size() + 1);
        const size_t to = r.below(24), n = r.below(24);
        const size_t result = zq_mbstowcs(area + to, bytes + from, n);
        std::string line = std::string("mbstowcs-overlap ") + show_bytes(s) + " at " +
                           std::to_string(from) + " to " + std::to_string(to) +
                           " n=" + std::to_string(n) + " -> ";
        if (result == SIZE_MAX) {
            line += "failed";
        } else {
            // With room left the final 0 is shown too; when the result equals n there is none, and
            // exactly n units are shown.
            const size_t stored = result < n ? result + 1 : n;
            line += std::to_string(result) + " " + show(area + to, stored);
        }
        out.line(line);
    }
}

// --------------------------------------------------- strings and blocks

std::u16string small_text(Random &r, size_t most) {
    // Twelve entries with 'a' twice, so matches and common beginnings are frequent. '@' and '['
    // are the neighbours of 'A' and 'Z', where a case conversion with a wrong limit would show.
    static const zq_wchar alphabet[] = {u'a', u'b', u'A', u'B',   u'z',   u'Z',
                                        u'@', u'[', 0x80, 0xFFFF, 0x0101, u'a'};
    std::u16string s(r.below(static_cast<unsigned>(most + 1)), u'a');
    for (auto &u : s) u = alphabet[r.below(12)];
    return s;
}

zq_wint random_character(Random &r, const std::u16string &s) {
    // Gives 0, a unit of s with 0x10000 added, any 32 bits, or, in two cases of five, a unit that
    // s contains. For 'a' the second is 0x10061, which equals 'a' only if it is cut to 16 bits. An
    // empty s is replaced by 'a', since below(0) would divide by zero.
    switch (r.below(5)) {
    case 0: return 0;
    case 1: return 0x10000u + (s.empty() ? u'a' : s[r.below(static_cast<unsigned>(s.size()))]);
    case 2: return static_cast<zq_wint>(r.next());
    default: return s.empty() ? u'a' : s[r.below(static_cast<unsigned>(s.size()))];
    }
}

void string_battery(Random &r, Text &out) {
    for (int i = 0; i < 6000; i++) {
        const std::u16string a = small_text(r, 20);
        // Half of the time b is a beginning of a, possibly empty or all of it, so that equal
        // strings, prefixes and found substrings occur often.
        std::u16string b = r.one_in(2) ? a.substr(0, r.below(static_cast<unsigned>(a.size() + 1)))
                                       : small_text(r, 20);
        // A changed unit makes the two differ late in the text, or, where it was 'b', only in
        // case.
        if (r.one_in(3) && !b.empty()) b[r.below(static_cast<unsigned>(b.size()))] = u'B';
        const size_t n = r.one_in(10) ? SIZE_MAX : r.below(24);
        const std::string shown_n = n == SIZE_MAX ? std::string("max") : std::to_string(n);
        const zq_wint c = random_character(r, a);
        const zq_wchar *pa = a.c_str();
        out.line("pair ", show(a), " ", show(b), " n=", shown_n, " c=", c);
        out.line("  len ", zq_wcslen(pa), " cmp ", zq_wcscmp(pa, b.c_str()), " ncmp ",
                 zq_wcsncmp(pa, b.c_str(), n), " icmp ", zq_wcsicmp(pa, b.c_str()), " nicmp ",
                 zq_wcsnicmp(pa, b.c_str(), n));
        out.line("  chr ", position(zq_wcschr(pa, c), pa), " rchr ",
                 position(zq_wcsrchr(pa, c), pa), " str ", position(zq_wcsstr(pa, b.c_str()), pa));
        const size_t m = r.below(static_cast<unsigned>(a.size() + 1));
        // The count is at most b.size() + 1, so the comparison does not read past the final 0 of
        // b. m is already within a.
        out.line("  memchr ", position(zq_wmemchr(pa, c, m), pa), " memcmp ",
                 zq_wmemcmp(pa, b.c_str(), m < b.size() + 1 ? m : b.size() + 1));

        // Copies and concatenations into a guarded destination that starts
        // with b.
        const size_t k = r.below(24);
        // Each function gets its own area, so that a stray write can be traced to one call. All
        // calls are finished before the line reads the areas.
        Area copy, ncopy, cat, ncat;
        const zq_wchar *r1 = zq_wcscpy(copy.dst(), pa);
        const zq_wchar *r2 = zq_wcsncpy(ncopy.dst(), pa, k);
        zq_wcscpy(cat.dst(), b.c_str());
        zq_wcscpy(ncat.dst(), b.c_str());
        const zq_wchar *r3 = zq_wcscat(cat.dst(), pa);
        const zq_wchar *r4 = zq_wcsncat(ncat.dst(), pa, k);
        // zq_wcsncpy is shown over exactly k units, because stored() would stop at the first 0 and
        // hide what comes after it.
        out.line("  cpy ", position(r1, copy.dst()), copy.stored(room), " ncpy ", k,
                 position(r2, ncopy.dst()), ncopy.exactly(k), " cat ", position(r3, cat.dst()),
                 cat.stored(room), " ncat ", position(r4, ncat.dst()), ncat.stored(room));

        // Blocks: set, copy and move, overlapping both ways.
        Area set, mcopy, move;
        const size_t count = r.below(20);
        const zq_wint fill = random_character(r, a);
        // Starts at unit 1 and shows count + 2 units, so the guard unit on either side is visible
        // in the text.
        const zq_wchar *r5 = zq_wmemset(set.dst() + 1, fill, count);
        // Copies the units without the final 0. The line shows one unit more, which must still be
        // the guard.
        const zq_wchar *r6 = zq_wmemcpy(mcopy.dst(), pa, a.size());
        zq_wmemcpy(move.dst(), pa, a.size());
        const size_t from = r.below(static_cast<unsigned>(a.size() + 1)),
                     to = r.below(static_cast<unsigned>(a.size() + 1));
        // Taken from the larger offset, so that both ranges stay within a. With size 10, from 3
        // and to 5 the length is 5: units 3 to 7 move to 5 to 9.
        const size_t length = a.size() - (from > to ? from : to);
        const zq_wchar *r7 = zq_wmemmove(move.dst() + to, move.dst() + from, length);
        out.line("  memset ", fill, " ", count, position(r5, set.dst()), " ",
                 show(set.dst(), count + 2), " memcpy", position(r6, mcopy.dst()), " ",
                 show(mcopy.dst(), a.size() + 1), " memmove ", from, ">", to, "+", length,
                 position(r7, move.dst()), " ", show(move.dst(), a.size() + 1));
    }
}

// The battery as one text: the same seed, the same calls, in this order.
Text battery() {
    Text out;
    // One generator runs through all the batteries, so an extra draw or a changed order alters
    // what follows it. A new battery added at the end leaves the earlier lines as they are.
    Random r(0x5EED'2026'1224'0001u);
    FormatBattery(r, out).run(120000);
    list_battery(r, out);
    parse_battery(r, out);
    tokenize_battery(r, out);
    class_battery(out);
    narrow_battery(r, out);
    overlap_battery(r, out);
    string_battery(r, out);
    return out;
}

// What follows the data model: 'l' of integers, 'p' and "%ln".
Text data_model_battery() {
    Text out;
    // A generator of its own, so that changes to the large battery do not disturb the committed
    // model texts.
    Random r(0x5EED'2026'1224'0002u);
    static const char *const formats[] = {"%ld",   "%li",    "%lu",     "%lo",    "%lx",
                                          "%#lX",  "%+12ld", "%-24lu|", "%.20lx", "%p",
                                          "%018p", "%-20p|", "%#p"};
    for (int i = 0; i < 240; i++) {
        const char *format = formats[i % 13];
        const std::u16string f(format, format + std::strlen(format));
        const std::uint64_t bits = r.bits();
        Area area;
        int result;
        // On a 32-bit platform both branches keep the low 32 bits. The line shows all 64, so the
        // inputs read the same in both golden texts.
        if (std::strchr(format, 'p')) {
            result = zq_swprintf(area.dst(), room, f.c_str(),
                                 reinterpret_cast<void *>(static_cast<std::uintptr_t>(bits)));
        } else {
            const long v = static_cast<long>(static_cast<unsigned long>(bits));
            result = zq_swprintf(area.dst(), room, f.c_str(), v);
        }
        out.line(format, " ", hex(bits), " -> ", result, " ", area.stored(room));
    }
    for (int shift : {0, 8, 16, 31, 32}) {
        // "%ln" stores a long: how many bytes it touched, and its value.
        unsigned char bytes[16];
        // No byte of the stored counts is 0xAA, so the last byte that changed shows how far the
        // store reached.
        std::memset(bytes, 0xAA, sizeof bytes);
        const std::u16string f = u"%*s%ln";
        // The shifts give the widths 1, 256, 128, 16 and 509: 16 % 9 is 7, for instance, and 1 <<
        // 7 is 128. An empty string padded to the width makes the count equal to it.
        const int width = shift == 32 ? 509 : 1 << (shift % 9);
        zq_wchar buffer[600];
        zq_swprintf(buffer, 600, f.c_str(), width, "", reinterpret_cast<long *>(bytes));
        long value;
        std::memcpy(&value, bytes, sizeof value);
        size_t touched = 0;
        for (size_t i = 0; i < sizeof bytes; i++)
            if (bytes[i] != 0xAA) touched = i + 1;
        out.line("%ln ", width, " -> ", value, " bytes<=", touched);
    }
    out.line("sizeof long ", sizeof(long), " pointer ", sizeof(void *), " size_t ", sizeof(size_t));
    return out;
}

// The block size is part of the digest file's meaning: after a change the committed file has to be
// written again. Smaller blocks give a shorter failure report and a longer file.
constexpr size_t block_lines = 128;

// `lines` and `whole` decide whether the battery passes; `blocks` only serves to find the place of
// a difference.
struct Digests {
    size_t lines = 0;
    std::uint64_t whole = 0;
    std::vector<std::uint64_t> blocks;
};

Digests digests_of(const Text &t) {
    Digests d{t.lines(), fnv1a(t.all()), {}};
    // The last block may be short: 300 lines give blocks of 128, 128 and 44, since span() stops at
    // the end of the text.
    for (size_t first = 0; first < t.lines(); first += block_lines)
        d.blocks.push_back(fnv1a(t.span(first, first + block_lines)));
    return d;
}

// Writes the form that parse_digests reads: a comment, two labelled lines, then one bare
// hexadecimal number for each block, in order.
std::string digest_file(const Digests &d) {
    std::string out =
        "# FNV-1a 64 of the golden battery's text: lines, the whole, then each block of " +
        std::to_string(block_lines) + " lines.\n";
    out += std::string("lines ") + std::to_string(d.lines) + "\nwhole " + hex(d.whole) + "\n";
    for (std::uint64_t b : d.blocks) out += hex(b) + "\n";
    return out;
}

// False means that the file could not be opened. An empty file gives an empty string and true.
bool read_file(const std::string &path, std::string &into) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream s;
    s << in.rdbuf();
    into = s.str();
    return true;
}

bool write_file(const std::string &path, const std::string &text) {
    // Binary mode keeps "\n" as one byte, so the files written are the same on every platform.
    std::ofstream out(path, std::ios::binary);
    out << text;
    return static_cast<bool>(out);
}

Digests parse_digests(const std::string &file) {
    Digests d;
    std::istringstream in(file);
    std::string line;
    while (std::getline(in, line)) {
        if (line.empty() || line[0] == '#') continue;
        // rfind with position 0 tests only the beginning of the line. Both labels are 6 characters
        // long with their space; the line count is decimal and the digests are hexadecimal.
        if (line.rfind("lines ", 0) == 0)
            d.lines = static_cast<size_t>(std::stoull(line.substr(6)));
        else if (line.rfind("whole ", 0) == 0)
            d.whole = std::stoull(line.substr(6), nullptr, 16);
        else
            d.blocks.push_back(std::stoull(line, nullptr, 16));
    }
    return d;
}

TEST(Golden, BatteryGivesTheCommittedDigests) {
    const Text text = battery();
    const Digests mine = digests_of(text);
    // The files are written before anything is compared, so a run that fails against the old
    // digests still produces the new ones.
    if (!text_path.empty()) {
        EXPECT_TRUE(write_file(text_path, text.all())) << text_path;
    }
    if (!digests_path.empty()) {
        EXPECT_TRUE(write_file(digests_path, digest_file(mine))) << digests_path;
    }

    std::string file;
    ASSERT_TRUE(read_file(LIBWCHAR_GOLDEN_DIR "/battery.digest", file));
    const Digests golden = parse_digests(file);
    // Without this, a file that holds no block digests would only show up as a confusing mismatch.
    ASSERT_FALSE(golden.blocks.empty());
    // A lower limit that does not come from the committed file: the 120000 format calls alone
    // exceed it.
    EXPECT_GT(text.lines(), 100000u);
    if (mine.whole == golden.whole && mine.lines == golden.lines) return;

    std::string report = std::string("this platform's battery differs from the committed one: ") +
                         std::to_string(mine.lines) + std::string(" lines, digest ") +
                         hex(mine.whole) + "; committed " + std::to_string(golden.lines) +
                         std::string(" lines, digest ") + hex(golden.whole) + ".\n";
    size_t block = 0;
    // Stops at the first pair that differs, or at the end of the shorter list if one is the
    // beginning of the other.
    while (block < mine.blocks.size() && block < golden.blocks.size() &&
           mine.blocks[block] == golden.blocks[block])
        block++;
    const size_t first = block * block_lines;
    report += std::string("The first block that differs holds lines ") + std::to_string(first + 1) +
              " to " + std::to_string(first + block_lines) + "; here they read:\n";
    report += std::string(text.span(first, first + block_lines));
    report +=
        "Run with --golden-text=FILE here and on a platform that passes, and compare the two.";
    ADD_FAILURE() << report;
}

TEST(Golden, DataModelGivesItsCommittedText) {
    // Both sizes must agree. A platform with a 4-byte long and 8-byte pointers matches neither
    // text and stops at the assertion.
    const bool lp64 = sizeof(long) == 8 && sizeof(void *) == 8;
    ASSERT_TRUE(lp64 || (sizeof(long) == 4 && sizeof(void *) == 4)) << "neither LP64 nor ILP32";
    const Text text = data_model_battery();
    if (!model_path.empty()) {
        EXPECT_TRUE(write_file(model_path, text.all())) << model_path;
    }
    const std::string name = lp64 ? "lp64.txt" : "ilp32.txt";
    std::string golden;
    ASSERT_TRUE(read_file(LIBWCHAR_GOLDEN_DIR "/" + name, golden)) << name;
    // The whole text is compared byte for byte; splitting it into lines is only for the report.
    if (golden == text.all()) return;
    // The first lines that differ, numbered.
    const auto lines = [](const std::string &all) {
        std::vector<std::string> out;
        std::istringstream in(all);
        for (std::string line; std::getline(in, line);) out.push_back(line);
        return out;
    };
    const std::vector<std::string> want = lines(golden), got = lines(text.all());
    std::string report = name + " differs from this platform's results:\n";
    int shown = 0;
    // Runs to the end of the longer text, with "(none)" for lines that the shorter one lacks, and
    // stops after eight differences to keep the report readable.
    for (size_t i = 0; shown < 8 && i < std::max(want.size(), got.size()); i++) {
        const std::string w = i < want.size() ? want[i] : "(none)",
                          g = i < got.size() ? got[i] : "(none)";
        if (w == g) continue;
        report += std::to_string(i + 1) + " committed: " + w + "\n" + std::to_string(i + 1) +
                  std::string(" here:      ") + g + "\n";
        shown++;
    }
    ADD_FAILURE() << report;
}

} // namespace

int main(int argc, char **argv) {
    // Takes GoogleTest's own flags out of argv first, so the loop sees only what is left.
    testing::InitGoogleTest(&argc, argv);
    for (int i = 1; i < argc; i++) {
        const std::string_view a = argv[i];
        // The number given to substr is the length of the prefix, 14, 17 and 15 characters, and
        // must follow any change of the option's name.
        if (a.rfind("--golden-text=", 0) == 0)
            text_path = a.substr(14);
        else if (a.rfind("--golden-digests=", 0) == 0)
            digests_path = a.substr(17);
        else if (a.rfind("--golden-model=", 0) == 0)
            model_path = a.substr(15);
        else {
            std::fprintf(stderr, "unknown argument %s\n", argv[i]);
            // No test has run at this point. Status 2 tells a mistyped option from a failed test,
            // for which RUN_ALL_TESTS returns 1.
            return 2;
        }
    }
    return RUN_ALL_TESTS();
}
