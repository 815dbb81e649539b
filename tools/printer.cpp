// SPDX-License-Identifier: MIT
#include "printer.hpp"

#include <libwchar.h>

#include <cerrno>
#include <climits>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <limits>

#include "arguments.hpp"
#include "escapes.hpp"

namespace zq_printf {

using zq::size_class;

namespace {

// text with what put in at position at: a size written into a directive.
std::u16string inserted(const std::u16string &text, size_t at, std::u16string_view what) {
    std::u16string out;
    out.reserve(text.size() + what.size());
    out.append(text, 0, at);
    out.append(what);
    out.append(text, at);
    return out;
}

} // namespace

int printer::run() {
    // As printf(1): FORMAT is used again while arguments remain, as long as
    // each use takes at least one.
    do {
        const int before = next_;
        pass();
        if (stopped_ || next_ == before) break;
    } while (next_ < count_);
    if (!out_.finish()) {
        std::fprintf(stderr, "zq-printf: write error: %s\n", std::strerror(errno));
        return 1;
    }
    return failed_ ? 1 : 0;
}

// The next argument; a missing one reads as empty.
std::string_view printer::take() {
    return next_ < count_ ? std::string_view(arguments_[next_++]) : std::string_view();
}

// The message goes after what has been printed before it.
void printer::warn(const std::string &message) {
    out_.flush();
    std::fprintf(stderr, "zq-printf: %s\n", message.c_str());
}

void printer::fail(const std::string &message) {
    warn(message);
    failed_ = true;
}

// An escape that FORMAT cannot hold ends all output, after the text before it.
bool printer::stop_at_bad_escape(const escape_result &r, const std::string &before) {
    if (!r.error) return false;
    out_.put_bytes(before);
    fail(std::string(r.error) + " in FORMAT");
    stopped_ = true;
    return true;
}

// One use of FORMAT.
void printer::pass() {
    std::string text;
    size_t pos = 0;
    while (pos < format_.size() && !stopped_) {
        const char c = format_[pos];
        if (c == '\\') {
            const escape_result r = expand_escape(format_, pos, escape_context::format, text);
            if (stop_at_bad_escape(r, text)) return;
            stopped_ = r.stop;
            pos = r.next;
        } else if (c == '%') {
            out_.put_bytes(text);
            text.clear();
            pos = convert(pos);
        } else {
            text += c;
            pos++;
        }
    }
    out_.put_bytes(text);
}

int printer::star(const directive &extent, int which) {
    const bool width = which == 0 && extent.width_star;
    const std::string_view a = take();
    const integer_reading r = read_signed(a, INT_MIN, INT_MAX);
    report(r.status, a, std::string(width ? "the '*' width of " : "the '*' precision of ") + name_);
    return static_cast<int>(r.value);
}

void printer::report(reading status, std::string_view argument, const std::string &what) {
    switch (status) {
    case reading::ok: return;
    case reading::invalid: fail(quote(argument) + ": invalid number for " + what); return;
    case reading::out_of_range: fail(quote(argument) + ": out of range for " + what); return;
    case reading::extra_text:
        warn("warning: " + quote(argument) + ": characters after the first ignored for " + what);
        return;
    }
}

// The directive at format_[start]; returns the position after it.
size_t printer::convert(size_t start) {
    // Its extent and name first: '*' values of 0 never make it end early.
    const directive extent = read_directive(format_, start, [] { return 0; });
    name_ = name(extent, format_);
    std::vector<int> stars;
    directive d = read_directive(format_, start, [&] {
        stars.push_back(star(extent, static_cast<int>(stars.size())));
        return stars.back();
    });

    // %b is %s of the argument with its escapes expanded, and takes no size.
    if (d.conversion == 'b' && d.judged == verdict::unknown_conversion) {
        std::string as_s(format_);
        as_s[d.conversion_at] = 's';
        size_t replayed = 0;
        const directive s = read_directive(as_s, start, [&] { return stars[replayed++]; });
        // The parser left the size of %b as written, which the message names.
        if (d.fields.argument_size != size_class::size_none) {
            d.judged = verdict::size_not_accepted;
        } else {
            d.judged = s.judged;
            d.fields = s.fields;
        }
    }
    if (d.judged != verdict::valid) {
        reject(d, stars);
        return format_.size();
    }

    std::u16string text = to_units(decode_utf8(d.text(format_)));
    if (d.conversion == 'b') text[d.conversion_at - d.start] = u's';
    current_ = &d;
    switch (d.conversion) {
    case '%': format(text, stars); break;
    case 'd':
    case 'i':
    case 'o':
    case 'u':
    case 'x':
    case 'X':
    case 'p': integer_conversion(d, text, stars); break;
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G': {
        const double v = floating_argument();
        if (d.fields.argument_size == size_class::size_long_double)
            format(text, stars, static_cast<long double>(v));
        else
            format(text, stars, v);
        break;
    }
    case 'c': character_conversion(d, text, stars); break;
    case 's':
    case 'b': string_conversion(d, text, stars); break;
    case 'n':
        refuse(d, to_units(decode_utf8(d.text(format_))),
               "%n is not supported: it would store a count");
        break;
    }
    current_ = nullptr;
    return stopped_ ? format_.size() : d.end;
}

// A refused directive and the rest of FORMAT print as literal text, as the
// library prints them; the run ends there.  The library never sees FORMAT's
// escapes: one right after the '%' could spell a directive it would take
// ("%\x64"), so a backslash in the place of the conversion begins the rest.
// head is what the library printed of the directive itself.
void printer::refuse(const directive &d, std::u16string_view head, const std::string &reason) {
    out_.put(head);
    std::string text;
    for (size_t pos = d.conversion == '\\' ? d.conversion_at : d.end; pos < format_.size();) {
        if (format_[pos] != '\\') {
            text += format_[pos++];
            continue;
        }
        const escape_result r = expand_escape(format_, pos, escape_context::format, text);
        if (stop_at_bad_escape(r, text)) return;
        if (r.stop) break;
        pos = r.next;
    }
    out_.put_bytes(text);
    fail(name_ + ": " + reason);
    stopped_ = true;
}

// A directive that the library's parser rejects: the library prints it as it
// stands, having taken only its '*' values.
void printer::reject(const directive &d, const std::vector<int> &stars) {
    const size_t end = d.conversion == '\\' ? d.conversion_at : d.end;
    const std::u16string head = to_units(decode_utf8(format_.substr(d.start, end - d.start)));
    std::u16string buffer;
    for (size_t capacity = head.size() + 1;; capacity *= 2) {
        buffer.resize(capacity);
        const int result =
            stars.empty() ? zq_swprintf(buffer.data(), capacity, head.c_str())
            : stars.size() == 1
                ? zq_swprintf(buffer.data(), capacity, head.c_str(), stars[0])
                : zq_swprintf(buffer.data(), capacity, head.c_str(), stars[0], stars[1]);
        if (result >= 0) {
            refuse(d, std::u16string_view(buffer.data(), static_cast<size_t>(result)),
                   explain(d, format_));
            return;
        }
    }
}

// Why the library would not convert a valid directive's value.
std::string printer::refusal_reason(const directive &d) const {
    const std::string limit = std::to_string(zq::directive_limit);
    const std::string precision = std::to_string(d.fields.precision);
    switch (d.conversion) {
    case 'e':
    case 'E':
    case 'f':
    case 'F':
    case 'g':
    case 'G':
        if (d.fields.precision > zq::directive_limit)
            return "the precision " + precision + " is above the limit of " + limit;
        return "the text would be longer than " + std::to_string(zq::conversion_buffer_units - 1) +
               " characters";
    default:
        return "the precision " + precision + " makes the text longer than the limit of " + limit;
    }
}

std::int64_t printer::signed_argument(std::int64_t least, std::int64_t most) {
    const std::string_view a = take();
    const integer_reading r = read_signed(a, least, most);
    report(r.status, a, name_);
    return r.value;
}

std::uint64_t printer::unsigned_argument(std::uint64_t most) {
    const std::string_view a = take();
    const integer_reading r = read_unsigned(a, most);
    report(r.status, a, name_);
    return r.bits;
}

double printer::floating_argument() {
    const std::string_view a = take();
    const floating_reading r = read_floating(a);
    report(r.status, a, name_);
    return r.value;
}

// Reads the argument in the range of the C type that the directive's size
// names, and passes it as that type.
template <typename Signed, typename Unsigned>
void printer::integer_as(bool is_signed, const std::u16string &text,
                         const std::vector<int> &stars) {
    if (is_signed)
        format(text, stars,
               static_cast<Signed>(signed_argument(std::numeric_limits<Signed>::min(),
                                                   std::numeric_limits<Signed>::max())));
    else
        format(text, stars,
               static_cast<Unsigned>(unsigned_argument(std::numeric_limits<Unsigned>::max())));
}

// Integers are read as 64 bits and formatted with ll when FORMAT gives no
// size; a size written in FORMAT keeps its meaning and its range.
void printer::integer_conversion(const directive &d, std::u16string text,
                                 const std::vector<int> &stars) {
    const size_t at = d.conversion_at - d.start;
    const bool is_signed = d.conversion == 'd' || d.conversion == 'i';
    if (d.conversion == 'p') {
        const auto v = unsigned_argument(UINTPTR_MAX);
        format(text, stars, reinterpret_cast<const void *>(static_cast<std::uintptr_t>(v)));
        return;
    }
    switch (d.fields.argument_size) {
    case size_class::size_none:
        text = inserted(text, at, u"ll");
        integer_as<long long, unsigned long long>(is_signed, text, stars);
        break;
    case size_class::size_char: // passed as an int, as C promotes it
        integer_as<int, unsigned>(is_signed, text, stars);
        break;
    case size_class::size_short: // passed as an int, in the range of a short
        if (is_signed)
            format(text, stars, static_cast<int>(signed_argument(INT16_MIN, INT16_MAX)));
        else
            format(text, stars, static_cast<unsigned>(unsigned_argument(UINT16_MAX)));
        break;
    case size_class::size_long: integer_as<long, unsigned long>(is_signed, text, stars); break;
    default: integer_as<long long, unsigned long long>(is_signed, text, stars); break;
    }
}

// %c and %lc carry one 16-bit unit; %c beyond U+00FF goes out as %lc.
void printer::character_conversion(const directive &d, std::u16string text,
                                   const std::vector<int> &stars) {
    const std::string_view a = take();
    const std::u32string characters = decode_utf8(a);
    char32_t c = characters.empty() ? 0 : characters[0];
    if (c > 0xFFFF) {
        char code[16];
        std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
        fail(quote(a) + ": " + code +
             " is beyond the one 16-bit unit of %c and %lc (%s prints it)");
        // Nothing in its place, padded as the directive says: %lc of 0
        // would print a 0 unit.
        text[d.conversion_at - d.start] = u's';
        if (d.fields.argument_size == size_class::size_wide)
            format(text, stars, u"");
        else
            format(text, stars, "");
        return;
    }
    // The library's %c prints nothing for the byte 0, where printf(1) prints
    // a NUL for an empty argument; its %lc prints the unit 0.
    if ((c > 0xFF || c == 0) && d.fields.argument_size != size_class::size_wide)
        text = inserted(text, d.conversion_at - d.start, u"l");
    format(text, stars, static_cast<int>(c));
}

// %s and %b print the argument's characters: Latin-1 text as narrow bytes,
// anything beyond as wide text under the same flags, width and precision.
void printer::string_conversion(const directive &d, std::u16string text,
                                const std::vector<int> &stars) {
    const std::string_view a = take();
    std::string bytes;
    bool stop = false;
    if (d.conversion == 'b') {
        for (size_t i = 0; i < a.size() && !stop;) {
            if (a[i] != '\\') {
                bytes += a[i++];
                continue;
            }
            const escape_result r = expand_escape(a, i, escape_context::argument, bytes);
            if (r.error) {
                fail(quote(a) + ": " + r.error + " in the argument of " + name_);
                bytes += a[i++];
                continue;
            }
            stop = r.stop;
            i = r.next;
        }
    } else {
        bytes = a;
    }
    const std::u32string characters = decode_utf8(bytes);
    bool wide = d.fields.argument_size == size_class::size_wide;
    std::string narrow;
    for (char32_t c : characters) {
        if (c > 0xFF) wide = true;
        narrow += static_cast<char>(c);
    }
    std::u16string units = to_units(characters);

    // "%#s" reads the length from the first element; the text after it must
    // be that long, since the library takes the length on trust.
    if (d.fields.alternate_form && !characters.empty()) {
        size_t length = (wide ? units[0] : static_cast<unsigned char>(narrow[0])) & 0xFFu;
        if (d.fields.precision_given && length > static_cast<size_t>(d.fields.precision))
            length = static_cast<size_t>(d.fields.precision);
        const size_t after = (wide ? units.size() : narrow.size()) - 1;
        if (length > after) {
            fail(quote(a) + ": length prefix " + std::to_string(length) +
                 " is longer than the text after it for " + name_);
            units[0] = static_cast<char16_t>(after);
            narrow[0] = static_cast<char>(after);
        }
    }
    if (wide && d.fields.argument_size != size_class::size_wide)
        text = inserted(text, d.conversion_at - d.start, u"l");
    // The library's strings end at a 0, which a %b argument can spell: with
    // no field to lay out, the pieces between the 0s go out one by one.
    const bool plain =
        d.fields.field_width == 0 && !d.fields.precision_given && !d.fields.alternate_form;
    for (size_t from = 0;;) {
        const size_t zero = plain ? narrow.find('\0', from) : std::string::npos;
        if (wide) {
            const size_t unit_zero = plain ? units.find(u'\0', from) : std::u16string::npos;
            if (!format(text, stars, units.substr(from, unit_zero - from).c_str())) return;
            if (unit_zero == std::u16string::npos) break;
            out_.put(std::u16string_view(u"\0", 1));
            from = unit_zero + 1;
        } else {
            if (!format(text, stars, narrow.substr(from, zero - from).c_str())) return;
            if (zero == std::string::npos) break;
            out_.put(std::u16string_view(u"\0", 1));
            from = zero + 1;
        }
    }
    if (stop) stopped_ = true;
}

// Formats one directive with its '*' values and its value, and prints what
// the library made of it.  False, with the directive refused, when the
// library would not convert the value.
template <typename... V>
bool printer::format(std::u16string text, const std::vector<int> &stars, V... values) {
    // A "%n" after the directive tells whether the library took the value: a
    // refused value leaves the rest of the format literal and the "%n" unread.
    text += u"%n";
    bool done;
    switch (stars.size()) {
    case 0: done = format_one(text, values...); break;
    case 1: done = format_one(text, stars[0], values...); break;
    default: done = format_one(text, stars[0], stars[1], values...); break;
    }
    return done;
}

template <typename... V>
bool printer::format_one(const std::u16string &text, V... values) {
    std::u16string buffer;
    for (size_t capacity = 1024;;) {
        buffer.resize(capacity);
        int total = -1;
        const int result = zq_swprintf(buffer.data(), capacity, text.c_str(), values..., &total);
        if (total < 0) {
            // The library printed the directive as it was given, a size the
            // tool added included; it goes out as FORMAT spells it.
            refuse(*current_, to_units(decode_utf8(current_->text(format_))),
                   refusal_reason(*current_));
            return false;
        }
        if (result >= 0) {
            out_.put(std::u16string_view(buffer.data(), static_cast<size_t>(result)));
            return true;
        }
        if (capacity > static_cast<size_t>(INT_MAX) / 2) {
            fail("the output of one directive is too long");
            stopped_ = true;
            return true;
        }
        const size_t needed = total < 0 ? 0 : static_cast<size_t>(total) + 1;
        capacity = needed > capacity * 2 ? needed : capacity * 2;
    }
}

} // namespace zq_printf
