// SPDX-License-Identifier: MIT
// zq-printf: prints its arguments under the control of FORMAT, as printf(1)
// does, with libwchar doing the formatting.
//
// FORMAT and the arguments are UTF-8; they become 16-bit units (characters
// above U+FFFF as surrogate pairs).  The tool walks FORMAT itself: literal
// text and backslash escapes go straight to the output, and each directive is
// handed to zq_swprintf on its own, with its argument read as the type the
// directive takes.  The units that come back go to stdout as UTF-8.
//
// Choices beyond printf(1):
// - \xHH, \0NNN and \NNN name the character U+0000 to U+00FF (an octal value
//   is taken modulo 256, as printf(1) keeps one byte); \uHHHH names one
//   16-bit unit, so two of them make a surrogate pair and one alone prints as
//   U+FFFD.
// - A bad argument ends the run: what was formatted before it is printed,
//   then the message, and the exit status is 1.
// - An integer must fit the directive's type: int for no size and "hh", the
//   16-bit range for "h", 64 bits for "l", "ll" and "L".  The unsigned
//   conversions also take negative values of the same width, as their bits.
// - A floating argument is read by strtod in the C locale (the tool never
//   sets one): '.' is the point, "inf", "nan" and hex forms are accepted.
//   "%L" passes that double as a long double, so it prints as "%f" does.  A
//   value beyond the range of a double is refused, not printed as inf.
// - "%c" takes a first character up to U+00FF, "%lc" up to U+FFFF.
// - "%#s" and "%#ls" read the argument's first byte or unit as the length of
//   the text after it; a length longer than that text is refused.
// - An empty argument reads as 0 or as the empty text, like a missing one.
#include <libwchar.h>

#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

#ifndef ZQ_PRINTF_VERSION
#error "ZQ_PRINTF_VERSION must be defined by the build"
#endif

namespace {

constexpr char usage[] = R"(Usage: zq-printf FORMAT [ARGUMENT]...
  or:  zq-printf --help | --version
Print the ARGUMENTs under the control of FORMAT, as printf(1) does, with the
formatting done by libwchar.  FORMAT and the ARGUMENTs are UTF-8; "--" before
FORMAT lets it begin with "-".

Escapes in FORMAT:
  \n \t \\ \a \b \f \r \v \" \'   as in C
  \0NNN, \NNN    the character of octal value NNN (up to three digits)
  \xHH           the character U+00HH (one or two hex digits)
  \uHHHH         the 16-bit unit HHHH (two make a surrogate pair)
  \UHHHHHHHH     the character U+HHHHHHHH
  \c             no further output

Directives: %[flags][width][.precision][size]conversion
  flags  - 0 + space #     width, precision  digits, or * for an argument
  sizes  hh h l ll L       conversions  d i o u x X p e E f F g G c s %
  Integers are read in decimal, as 0x hex, as 0 octal, or as 'c (the value of
  the character c).  Floating values are read as strtod reads them (inf and
  nan included).  %c and %lc print the argument's first character (%c up
  to U+00FF, %lc up to U+FFFF), %s its UTF-8 bytes (each byte one unit), %ls
  its characters.  %n is refused.
  A missing argument counts as 0 or empty; surplus arguments reuse FORMAT.
  An invalid directive prints the rest of FORMAT as it stands.

Exit status: 0, or 1 after a bad argument or format; the message names it, and
what was formatted before it has been printed.
)";

constexpr int width_limit = 509;

// Strict UTF-8: no overlong forms, no encoded surrogates, nothing above
// U+10FFFF, no truncated sequence.
bool decode_utf8(std::string_view s, std::u32string &out) {
    out.clear();
    size_t i = 0;
    while (i < s.size()) {
        auto lead = static_cast<unsigned char>(s[i]);
        if (lead < 0x80) {
            out += static_cast<char32_t>(lead);
            i++;
            continue;
        }
        size_t length;
        uint32_t c, least;
        if (lead >= 0xC2 && lead <= 0xDF) {
            length = 2, c = lead & 0x1Fu, least = 0x80;
        } else if (lead >= 0xE0 && lead <= 0xEF) {
            length = 3, c = lead & 0x0Fu, least = 0x800;
        } else if (lead >= 0xF0 && lead <= 0xF4) {
            length = 4, c = lead & 0x07u, least = 0x10000;
        } else {
            return false;
        }
        if (s.size() - i < length) return false;
        for (size_t k = 1; k < length; k++) {
            auto trail = static_cast<unsigned char>(s[i + k]);
            if ((trail & 0xC0) != 0x80) return false;
            c = c << 6 | (trail & 0x3Fu);
        }
        if (c < least || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) return false;
        out += static_cast<char32_t>(c);
        i += length;
    }
    return true;
}

void append_utf8(std::string &out, uint32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | c >> 6);
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | c >> 12);
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | c >> 18);
        out += static_cast<char>(0x80 | (c >> 12 & 0x3F));
        out += static_cast<char>(0x80 | (c >> 6 & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

// Code points as units; a code point below 0x10000 is one unit even when it
// is a surrogate, which is how \uHHHH can spell a pair or a lone half.
void append_units(std::u16string &out, uint32_t c) {
    if (c < 0x10000) {
        out += static_cast<char16_t>(c);
    } else {
        c -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (c >> 10));
        out += static_cast<char16_t>(0xDC00 + (c & 0x3FF));
    }
}

std::u16string to_units(std::u32string_view s) {
    std::u16string out;
    for (char32_t c : s) append_units(out, c);
    return out;
}

// The argument as it stands in a message: in double quotes, with controls,
// quotes, backslashes and bytes that are not UTF-8 shown as escapes.
std::string quote(std::string_view s) {
    std::string out = "\"";
    std::u32string one;
    size_t i = 0;
    while (i < s.size()) {
        auto b = static_cast<unsigned char>(s[i]);
        size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (b >= 0x80 && i + length <= s.size() && decode_utf8(s.substr(i, length), one)) {
            out.append(s.substr(i, length));
            i += length;
            continue;
        }
        char escaped[8];
        if (b == '"' || b == '\\') {
            out += '\\';
            out += static_cast<char>(b);
        } else if (b >= 0x20 && b < 0x7F) {
            out += static_cast<char>(b);
        } else {
            std::snprintf(escaped, sizeof escaped, "\\x%02x", b);
            out += escaped;
        }
        i++;
    }
    return out + "\"";
}

// 16-bit units to UTF-8 on stdout.  A high surrogate waits for the next unit,
// which may come from the next piece of output, so that a pair split between
// two directives still makes one character.
class Utf8Output {
  public:
    void put(std::u16string_view units) {
        for (char16_t u : units) put(u);
    }

    void put(char16_t u) {
        if (high_ != 0) {
            uint32_t high = high_;
            high_ = 0;
            if (u >= 0xDC00 && u <= 0xDFFF) {
                append_utf8(bytes_, 0x10000 + ((high - 0xD800) << 10) + (u - 0xDC00u));
                return;
            }
            append_utf8(bytes_, replacement);
        }
        if (u >= 0xD800 && u <= 0xDBFF) {
            high_ = u;
        } else if (u >= 0xDC00 && u <= 0xDFFF) {
            append_utf8(bytes_, replacement);
        } else {
            append_utf8(bytes_, u);
        }
        if (bytes_.size() >= 65536) write();
    }

    // Ends the output: a high surrogate still waiting is alone after all.
    bool finish() {
        if (high_ != 0) append_utf8(bytes_, replacement);
        high_ = 0;
        write();
        return std::fflush(stdout) == 0 && !std::ferror(stdout);
    }

  private:
    static constexpr uint32_t replacement = 0xFFFD;

    void write() {
        if (!bytes_.empty()) std::fwrite(bytes_.data(), 1, bytes_.size(), stdout);
        bytes_.clear();
    }

    std::string bytes_;
    char16_t high_ = 0;
};

enum class Size { none, hh, h, l, ll, L };

// One directive as the library's parser reads it.  The '*' values are taken
// from the arguments in the parser's order, and the directive is judged
// invalid where the parser would judge it so, stopping where it stops.
struct Directive {
    size_t start = 0;        // position of its '%' in the format
    size_t length = 0;       // code points from the '%' through the conversion
    std::u16string text;     // '%' up to the conversion character, as written
    std::string spelling;    // the same text, for messages
    char32_t conversion = 0; // 0 when the format ended first
    Size size = Size::none;
    bool width_star = false;
    bool has_dot = false;
    bool precision_star = false;
    long long width_digits = 0;
    long long precision_digits = 0;
    int stars[2] = {0, 0};
    int star_count = 0;
    bool precision_given = false;
    long long precision = 0;
    bool alternate = false;
    bool invalid = false;
};

bool accepts(char32_t conversion, Size size) {
    switch (conversion) {
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
    case 'p':
    case 'n': return true;
    case 'e':
    case 'E':
    case 'g':
    case 'G': return size == Size::none || size == Size::l || size == Size::L;
    case 'f':
    case 'F': return size == Size::none || size == Size::hh || size == Size::l || size == Size::L;
    case 'c':
    case 's': return size == Size::none || size == Size::l;
    default: return false;
    }
}

bool is_digit(char32_t c) {
    return c >= '0' && c <= '9';
}

int hex_value(char32_t c) {
    if (c >= '0' && c <= '9') return static_cast<int>(c - '0');
    if (c >= 'a' && c <= 'f') return static_cast<int>(c - 'a' + 10);
    if (c >= 'A' && c <= 'F') return static_cast<int>(c - 'A' + 10);
    return -1;
}

bool is_space(char c) {
    return c == ' ' || (c >= '\t' && c <= '\r');
}

enum class Number { ok, invalid, range };

// An integer as printf(1) reads one: optional blanks and sign, then decimal,
// 0x hex or 0 octal digits, or a quote and one character whose value it is.
Number parse_integer(std::string_view s, const std::u32string &characters, bool &negative,
                     uint64_t &magnitude) {
    negative = false;
    magnitude = 0;
    if (s.empty()) return Number::ok;
    if (s[0] == '\'' || s[0] == '"') {
        if (characters.size() != 2) return Number::invalid;
        magnitude = characters[1];
        return Number::ok;
    }
    size_t i = 0;
    while (i < s.size() && is_space(s[i])) i++;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) negative = s[i++] == '-';
    unsigned base = 10;
    if (i + 1 < s.size() && s[i] == '0' && (s[i + 1] == 'x' || s[i + 1] == 'X')) {
        base = 16;
        i += 2;
    } else if (i < s.size() && s[i] == '0') {
        base = 8;
    }
    if (i == s.size()) return Number::invalid;
    bool range = false;
    for (; i < s.size(); i++) {
        int digit = hex_value(static_cast<unsigned char>(s[i]));
        if (digit < 0 || static_cast<unsigned>(digit) >= base) return Number::invalid;
        auto d = static_cast<uint64_t>(digit);
        if (magnitude > (UINT64_MAX - d) / base) range = true;
        magnitude = magnitude * base + d;
    }
    return range ? Number::range : Number::ok;
}

class Printer {
  public:
    Printer(std::u32string format, char **arguments, int count)
        : format_(std::move(format)), arguments_(arguments), count_(count) {}

    int run() {
        // As printf(1): FORMAT is used again while arguments remain, as long
        // as each use takes at least one.
        do {
            int before = next_;
            pass();
            if (stopped_ || next_ == before) break;
        } while (next_ < count_);
        return finish() ? 0 : 1;
    }

  private:
    struct Argument {
        std::string_view text = ""; // empty when missing
        std::u32string characters;  // the text decoded
    };

    [[noreturn]] void fail(const std::string &message) {
        finish();
        std::fprintf(stderr, "zq-printf: %s\n", message.c_str());
        std::exit(1);
    }

    bool finish() {
        if (out_.finish()) return true;
        std::fprintf(stderr, "zq-printf: write error: %s\n", std::strerror(errno));
        return false;
    }

    // The next argument, checked to be UTF-8; a missing one reads as empty.
    Argument take(const Directive &d) {
        Argument a;
        if (next_ < count_) a.text = arguments_[next_++];
        if (!decode_utf8(a.text, a.characters))
            fail(quote(a.text) + ": invalid UTF-8 for " + d.spelling);
        return a;
    }

    // Signed or unsigned integer of T's width.  An unsigned T also takes the
    // negative values of its width and passes their bits.
    template <typename T>
    T integer(const Directive &d, const Argument &a, const char *role = "") {
        using S = std::make_signed_t<T>;
        using U = std::make_unsigned_t<T>;
        bool negative;
        uint64_t magnitude;
        Number n = parse_integer(a.text, a.characters, negative, magnitude);
        if (n == Number::invalid) fail(quote(a.text) + ": invalid number for " + role + d.spelling);
        uint64_t limit = negative ? static_cast<uint64_t>(std::numeric_limits<S>::max()) + 1
                         : std::is_signed_v<T>
                             ? static_cast<uint64_t>(std::numeric_limits<S>::max())
                             : static_cast<uint64_t>(std::numeric_limits<U>::max());
        if (n == Number::range || magnitude > limit)
            fail(quote(a.text) + ": out of range for " + role + d.spelling);
        return static_cast<T>(static_cast<U>(negative ? 0 - magnitude : magnitude));
    }

    double floating(const Directive &d, const Argument &a) {
        if (a.text.empty()) return 0;
        if (a.text[0] == '\'' || a.text[0] == '"') {
            bool negative;
            uint64_t magnitude;
            if (parse_integer(a.text, a.characters, negative, magnitude) != Number::ok)
                fail(quote(a.text) + ": invalid number for " + d.spelling);
            return static_cast<double>(magnitude);
        }
        std::string text(a.text);
        char *end;
        errno = 0;
        double v = std::strtod(text.c_str(), &end);
        if (end == text.c_str() || *end != 0)
            fail(quote(a.text) + ": invalid number for " + d.spelling);
        if (errno == ERANGE && std::isinf(v))
            fail(quote(a.text) + ": out of range for " + d.spelling);
        return v;
    }

    // Backslash escape at format_[pos]; appends its units and returns the
    // position after it.  \c sets stop.
    size_t escape(size_t pos, std::u16string &to, bool &stop) {
        size_t i = pos + 1;
        if (i == format_.size()) {
            to += u'\\';
            return i;
        }
        char32_t c = format_[i++];
        auto octal = [&](uint32_t value, size_t most) {
            for (size_t k = 0;
                 k < most && i < format_.size() && format_[i] >= '0' && format_[i] <= '7'; k++)
                value = value * 8 + (format_[i++] - '0');
            to += static_cast<char16_t>(value & 0xFF);
        };
        auto hex = [&](size_t least, size_t most, const char *name) {
            uint32_t value = 0;
            size_t k = 0;
            for (; k < most && i < format_.size() && hex_value(format_[i]) >= 0; k++)
                value = value * 16 + static_cast<uint32_t>(hex_value(format_[i++]));
            if (k < least)
                fail(std::string("missing hexadecimal digits after ") + name + " in the format");
            return value;
        };
        switch (c) {
        case 'n': to += u'\n'; break;
        case 't': to += u'\t'; break;
        case '\\': to += u'\\'; break;
        case 'a': to += u'\a'; break;
        case 'b': to += u'\b'; break;
        case 'f': to += u'\f'; break;
        case 'r': to += u'\r'; break;
        case 'v': to += u'\v'; break;
        case '"': to += u'"'; break;
        case '\'': to += u'\''; break;
        case 'c': stop = true; break;
        case '0': octal(0, 3); break;
        case '1':
        case '2':
        case '3':
        case '4':
        case '5':
        case '6':
        case '7': octal(c - '0', 2); break;
        case 'x': to += static_cast<char16_t>(hex(1, 2, "\\x")); break;
        case 'u': to += static_cast<char16_t>(hex(4, 4, "\\u")); break;
        case 'U': {
            uint32_t value = hex(8, 8, "\\U");
            if (value > 0x10FFFF) fail("\\U value above U+10FFFF in the format");
            append_units(to, value);
            break;
        }
        default:
            // Not an escape: both characters print, as in printf(1).
            to += u'\\';
            append_units(to, c);
        }
        return i;
    }

    // One use of the format.
    void pass() {
        ended_ = false;
        std::u16string literal;
        size_t pos = 0;
        while (pos < format_.size() && !ended_ && !stopped_) {
            char32_t c = format_[pos];
            if (c == '\\') {
                out_.put(literal); // before an escape that may fail
                literal.clear();
                pos = escape(pos, literal, stopped_);
            } else if (c == '%') {
                out_.put(literal);
                literal.clear();
                pos = directive(pos);
            } else {
                append_units(literal, c);
                pos++;
            }
        }
        out_.put(literal);
    }

    // The directive at format_[pos]; returns the position after it.
    size_t directive(size_t pos) {
        Directive d = read_directive(pos);
        if (d.invalid) {
            with_stars(d, [&](auto... stars) { rest(d, stars...); });
            return format_.size();
        }
        switch (d.conversion) {
        case '%': convert(d, 16); break;
        case 'd':
        case 'i': signed_integer(d); break;
        case 'o':
        case 'u':
        case 'x':
        case 'X': unsigned_integer(d); break;
        case 'p': {
            auto v = integer<unsigned long>(d, take(d));
            emit(d, reinterpret_cast<const void *>(static_cast<uintptr_t>(v)));
            break;
        }
        case 'e':
        case 'E':
        case 'f':
        case 'F':
        case 'g':
        case 'G': {
            double v = floating(d, take(d));
            if (d.size == Size::L)
                emit(d, static_cast<long double>(v));
            else
                emit(d, v);
            break;
        }
        case 'c': character(d); break;
        case 's': string(d); break;
        case 'n': fail(d.spelling + ": %n is not supported");
        }
        return d.start + d.length;
    }

    // Reads the directive's extent first (it does not depend on any value),
    // then takes its '*' values and judges it as the library's parser does:
    // the width star, the width limit, the precision star, then the
    // conversion and its sizes.
    Directive read_directive(size_t pos) {
        Directive d;
        d.start = pos;
        size_t i = pos + 1;
        auto at = [&](size_t k) -> char32_t { return k < format_.size() ? format_[k] : 0; };
        if (at(i) == '%') {
            d.conversion = '%';
            i++;
        } else {
            for (;; i++) {
                char32_t c = at(i);
                if (c == '#')
                    d.alternate = true;
                else if (c != '-' && c != '0' && c != '+' && c != ' ')
                    break;
            }
            if (at(i) == '*') {
                d.width_star = true;
                i++;
            } else {
                for (; is_digit(at(i)); i++) d.width_digits = saturated(d.width_digits, at(i));
            }
            if (at(i) == '.') {
                d.has_dot = true;
                i++;
                if (at(i) == '*') {
                    d.precision_star = true;
                    i++;
                } else {
                    for (; is_digit(at(i)); i++)
                        d.precision_digits = saturated(d.precision_digits, at(i));
                }
            }
            if (at(i) == 'h') {
                d.size = at(++i) == 'h' ? (i++, Size::hh) : Size::h;
            } else if (at(i) == 'l') {
                d.size = at(++i) == 'l' ? (i++, Size::ll) : Size::l;
            } else if (at(i) == 'L') {
                d.size = Size::L;
                i++;
            }
            d.conversion = at(i);
            if (i < format_.size()) i++;
        }
        d.length = i - pos;
        auto written = std::u32string_view(format_).substr(pos, d.length);
        d.text = to_units(written);
        for (char32_t c : written) append_utf8(d.spelling, c);
        if (d.conversion == '%' && d.length == 2) return d;

        long long width = d.width_digits;
        if (d.width_star) {
            int w = d.stars[d.star_count++] = integer<int>(d, take(d), "the '*' width of ");
            width = w == INT_MIN ? LLONG_MAX : w < 0 ? -static_cast<long long>(w) : w;
        }
        if (width > width_limit) {
            d.invalid = true;
            return d;
        }
        if (d.precision_star) {
            int p = d.stars[d.star_count++] = integer<int>(d, take(d), "the '*' precision of ");
            d.precision_given = p >= 0;
            d.precision = p;
        } else if (d.has_dot) {
            d.precision_given = true;
            d.precision = d.precision_digits;
        }
        d.invalid = !accepts(d.conversion, d.size) ||
                    (d.conversion == 'c' && d.size == Size::none && d.precision_given);
        return d;
    }

    // Width and precision digits stop growing at INT_MAX, as the library's
    // parser saturates them.
    static long long saturated(long long value, char32_t digit) {
        value = value * 10 + (digit - '0');
        return value > INT_MAX ? INT_MAX : value;
    }

    void signed_integer(const Directive &d) {
        Argument a = take(d);
        switch (d.size) {
        case Size::none:
        case Size::hh: emit(d, integer<int>(d, a)); break;
        case Size::h: emit(d, static_cast<int>(integer<int16_t>(d, a))); break;
        case Size::l: emit(d, integer<long>(d, a)); break;
        case Size::ll:
        case Size::L: emit(d, integer<long long>(d, a)); break;
        }
    }

    void unsigned_integer(const Directive &d) {
        Argument a = take(d);
        switch (d.size) {
        case Size::none:
        case Size::hh: emit(d, integer<unsigned>(d, a)); break;
        case Size::h: emit(d, static_cast<unsigned>(integer<uint16_t>(d, a))); break;
        case Size::l: emit(d, integer<unsigned long>(d, a)); break;
        case Size::ll:
        case Size::L: emit(d, integer<unsigned long long>(d, a)); break;
        }
    }

    void character(const Directive &d) {
        Argument a = take(d);
        uint32_t c = a.characters.empty() ? 0 : a.characters[0];
        uint32_t most = d.size == Size::l ? 0xFFFF : 0xFF;
        if (c > most)
            fail(quote(a.text) + ": first character does not fit " + d.spelling +
                 (d.size == Size::l ? " (use %ls)" : " (use %lc)"));
        emit(d, static_cast<int>(c));
    }

    void string(const Directive &d) {
        Argument a = take(d);
        if (d.size == Size::l) {
            std::u16string units = to_units(a.characters);
            if (d.alternate) check_prefix(d, a, units.empty() ? 0 : units[0] & 0xFFu, units.size());
            emit(d, units.c_str(), units.size());
        } else {
            std::string bytes(a.text);
            if (d.alternate)
                check_prefix(d, a, bytes.empty() ? 0 : static_cast<unsigned char>(bytes[0]),
                             bytes.size());
            emit(d, bytes.c_str(), bytes.size());
        }
    }

    // "%#s" and "%#ls" read a length from the first element; the text after
    // it must be that long, since the library takes the length on trust.
    void check_prefix(const Directive &d, const Argument &a, size_t length, size_t elements) {
        if (d.precision_given && static_cast<long long>(length) > d.precision)
            length = static_cast<size_t>(d.precision);
        size_t after = elements == 0 ? 0 : elements - 1;
        if (length > after)
            fail(quote(a.text) + ": length prefix " + std::to_string(length) +
                 " is longer than the text after it for " + d.spelling);
    }

    template <typename F>
    void with_stars(const Directive &d, F f) {
        switch (d.star_count) {
        case 0: f(); break;
        case 1: f(d.stars[0]); break;
        default: f(d.stars[0], d.stars[1]); break;
        }
    }

    // The directive with its value; `extent` is what its output may need
    // beyond a field's own 512 units.
    template <typename V>
    void emit(const Directive &d, V value, size_t extent = 0) {
        with_stars(d, [&](auto... stars) { convert(d, extent + 1024, stars..., value); });
    }

    // Formats the one directive.  A "%n" after it tells whether the library
    // took the value: a refused value leaves the rest of the format to print
    // literally, and the "%n" unread.
    template <typename... A>
    void convert(const Directive &d, size_t capacity, A... args) {
        std::u16string format = d.text + u"%n";
        std::u16string buffer;
        for (;;) {
            buffer.resize(capacity);
            int total = -1;
            int result = zq_swprintf(buffer.data(), capacity, format.c_str(), args..., &total);
            if (total < 0) {
                rest(d, args...);
                return;
            }
            if (result >= 0) {
                out_.put(std::u16string_view(buffer.data(), static_cast<size_t>(result)));
                return;
            }
            capacity = grow(capacity, static_cast<size_t>(total) + 1);
        }
    }

    static size_t grow(size_t capacity, size_t needed) {
        if (capacity > static_cast<size_t>(INT_MAX)) {
            std::fprintf(stderr, "zq-printf: output of one directive too long\n");
            std::exit(1);
        }
        return capacity * 2 > needed ? capacity * 2 : needed;
    }

    // The directive as written goes to the library with the values it has
    // taken, and the library prints it literally; the rest of the format
    // follows as literal text, its escapes applied, and this use of the
    // format ends.  The library never sees the escapes: one right after the
    // '%' could spell a directive it would take as valid ("%\x64"), reading
    // a value that was never passed.  So a backslash in the place of the
    // conversion stays with the rest, where it begins an escape.
    template <typename... A>
    void rest(const Directive &d, A... args) {
        std::u16string head = d.text;
        size_t pos = d.start + d.length;
        if (d.conversion == '\\') {
            head.pop_back();
            pos--;
        }
        std::u16string buffer;
        for (size_t capacity = head.size() + 1024;;) {
            buffer.resize(capacity);
            int result = zq_swprintf(buffer.data(), capacity, head.c_str(), args...);
            if (result >= 0) {
                out_.put(std::u16string_view(buffer.data(), static_cast<size_t>(result)));
                break;
            }
            capacity = grow(capacity, 0);
        }
        std::u16string text;
        bool stop = false;
        while (pos < format_.size() && !stop) {
            if (format_[pos] == '\\') {
                out_.put(text); // before an escape that may fail
                text.clear();
                pos = escape(pos, text, stop);
            } else {
                append_units(text, format_[pos]);
                pos++;
            }
        }
        out_.put(text);
        ended_ = true;
        if (stop) stopped_ = true;
    }

    std::u32string format_;
    char **arguments_;
    int count_;
    int next_ = 0;
    bool ended_ = false;   // this use of the format is over
    bool stopped_ = false; // \c: no further output at all
    Utf8Output out_;
};

} // namespace

int main(int argc, char **argv) {
    if (argc == 2 && std::strcmp(argv[1], "--help") == 0) {
        std::fputs(usage, stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    if (argc == 2 && std::strcmp(argv[1], "--version") == 0) {
        std::puts("zq-printf " ZQ_PRINTF_VERSION);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }
    int first = argc > 1 && std::strcmp(argv[1], "--") == 0 ? 2 : 1;
    if (first >= argc) {
        std::fputs("zq-printf: missing FORMAT\nTry 'zq-printf --help' for more information.\n",
                   stderr);
        return 1;
    }
    std::u32string format;
    if (!decode_utf8(argv[first], format)) {
        std::fprintf(stderr, "zq-printf: format %s: invalid UTF-8\n", quote(argv[first]).c_str());
        return 1;
    }
    return Printer(std::move(format), argv + first + 1, argc - first - 1).run();
}
