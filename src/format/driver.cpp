// SPDX-License-Identifier: MIT
// zq_vswprintf: walks the format, converts each directive and writes the
// fields through the bounded sink.
#include <climits>
#include <cstdarg>
#include <type_traits>

#include "format/directive.hpp"
#include "format/floating.hpp"
#include "format/integer.hpp"
#include "format/quick_directive.hpp"
#include "format/sink.hpp"
#include "format/text.hpp"
#include "string/scan.hpp"

using namespace zq;

namespace {

// Runs of fill units; no field is wider than the directive limit.
struct fill_run {
    zq_wchar units[directive_limit];
};

constexpr fill_run make_fill(zq_wchar unit) {
    fill_run run{};
    for (auto &u : run.units) u = unit;
    return run;
}

constexpr fill_run spaces = make_fill(u' ');
constexpr fill_run zeros = make_fill(u'0');

// The state of one call: the sink and the running total of units produced,
// stored or not. A total that would pass INT_MAX ends the call after the
// literal run or directive that makes it.
struct output {
    string_sink sink;
    std::int32_t total;
    bool overflowed;
};

// Adds n units to the total. One that would pass INT_MAX ends the call; the
// units are written all the same, so the buffer ends as for any output that
// does not fit.
void add_to_total(output &out, std::size_t n) {
    if (n > static_cast<std::size_t>(INT_MAX - out.total))
        out.overflowed = true;
    else
        out.total += static_cast<std::int32_t>(n);
}

void write(output &out, const zq_wchar *units, std::size_t n) {
    __wStringWrite(out.sink, units, n);
}

// Literal text: written and counted.
void write_literal(output &out, const zq_wchar *units, std::size_t n) {
    write(out, units, n);
    add_to_total(out, n);
}

// The n units of a field that fits the destination whole, written and
// counted: the place where its text goes, written there by the caller. Null
// when the field does not fit; the caller then goes through the sink.
zq_wchar *claim(output &out, std::size_t n) {
    if (n > out.sink.capacity - out.sink.written) return nullptr;
    zq_wchar *place = out.sink.destination + out.sink.written;
    out.sink.written += static_cast<std::uint32_t>(n);
    add_to_total(out, n);
    return place;
}

void fill(zq_wchar *place, zq_wchar unit, std::size_t n) {
    for (std::size_t i = 0; i < n; i++) place[i] = unit;
}

// The text padded to the field width; a leading sign or space stays in front
// of zero fill.
void write_field(output &out, const format_spec &fields, const zq_wchar *text, std::size_t length) {
    const auto width = static_cast<std::size_t>(fields.field_width);
    const std::size_t pad = width > length ? width - length : 0;
    const std::size_t field = length + pad;
    if (fields.justification == justify_mode::justify_left) {
        write(out, text, length);
        write(out, spaces.units, pad);
    } else {
        const bool zero_fill = fields.justification == justify_mode::justify_zero_fill;
        if (zero_fill && length && (*text == u'+' || *text == u'-' || *text == u' ')) {
            write(out, text, 1);
            text++;
            length--;
        }
        write(out, zero_fill ? zeros.units : spaces.units, pad);
        write(out, text, length);
    }
    add_to_total(out, field);
}

// A narrow string. One that fits the conversion buffer is widened there and
// written as a field; a longer one is wider than any field, so it goes out
// unpadded, widened piece by piece straight to the sink.
[[gnu::always_inline]] inline void write_narrow_string(output &out, const format_spec &fields,
                                                       const char *string, zq_wchar *buffer) {
    const narrow_text text = narrow_string_text(string, fields);
    // A field that fits goes straight into the destination; zero fill, which
    // keeps a leading sign in front, takes the way below.
    if (fields.justification != justify_mode::justify_zero_fill) {
        const auto width = static_cast<std::size_t>(fields.field_width);
        const std::size_t pad = width > text.length ? width - text.length : 0;
        if (zq_wchar *place = claim(out, text.length + pad)) {
            if (fields.justification == justify_mode::justify_left) {
                widen_bytes(place, text.bytes, text.length);
                fill(place + text.length, u' ', pad);
            } else {
                fill(place, u' ', pad);
                widen_bytes(place + pad, text.bytes, text.length);
            }
            return;
        }
    }
    if (text.length <= conversion_buffer_units) {
        widen_bytes(buffer, text.bytes, text.length);
        return write_field(out, fields, buffer, text.length);
    }
    for (std::size_t done = 0; done < text.length;) {
        std::size_t piece = text.length - done;
        const std::uint32_t room = out.sink.capacity - out.sink.written;
        if (piece > room) piece = room;
        if (piece == 0) break; // the rest would be dropped anyway
        if (piece > conversion_buffer_units) piece = conversion_buffer_units;
        widen_bytes(buffer, text.bytes + done, piece);
        write(out, buffer, piece);
        done += piece;
    }
    add_to_total(out, text.length);
}

// "%n": the running total into the integer the argument points to.
void store_total(argument_list &args, size_class size, std::int32_t total) {
    switch (size) {
    case size_class::size_char:
        *va_arg(args.list, signed char *) = static_cast<signed char>(total);
        break;
    case size_class::size_short: *va_arg(args.list, short *) = static_cast<short>(total); break;
    case size_class::size_long: *va_arg(args.list, long *) = total; break;
    case size_class::size_long_long: *va_arg(args.list, long long *) = total; break;
    default: *va_arg(args.list, int *) = total; break;
    }
}

// A converter's text ends just before the 0 at buffer_end[-1]; null means the
// converter refused the value, which makes the directive invalid.
bool write_converted(output &out, const format_spec &fields, const zq_wchar *text,
                     const zq_wchar *buffer_end) {
    if (!text) return false;
    write_field(out, fields, text, static_cast<std::size_t>(buffer_end - 1 - text));
    return true;
}

// Widths up to this are written the short way below: wider fields are rare,
// and the converter refuses a zero-filled one near the directive limit.
constexpr std::int32_t short_width = 64;
static_assert(short_width + 20 + 1 <= directive_limit, "never refused by the converter");

// An integer whose text is its digits, a sign under d and i, and spaces or
// zeros up to a short width: written straight into the destination when the
// field fits there, with the units the converter and write_field give. False
// when the directive needs the converter.
template <class Word>
[[gnu::always_inline]] inline bool write_short_integer(output &out, const format_spec &fields,
                                                       Word value) {
    const zq_wchar conversion = fields.conversion;
    if (fields.alternate_form || fields.precision_given || conversion == u'o' ||
        fields.field_width > short_width)
        return false;
    // Chosen without branches: the sign of everyday values is a coin toss.
    const bool negative = (conversion == u'd' || conversion == u'i') &&
                          static_cast<std::make_signed_t<Word>>(value) < 0;
    const Word magnitude = negative ? static_cast<Word>(0 - value) : value;
    zq_wchar sign = 0;
    if (conversion == u'd' || conversion == u'i') {
        if (fields.sign_option == sign_mode::sign_plus) sign = u'+';
        if (fields.sign_option == sign_mode::sign_space) sign = u' ';
        sign = negative ? u'-' : sign;
    }
    const bool hex = conversion == u'x' || conversion == u'X';
    const int count = hex ? digits::hex_count(magnitude) : digits::decimal_count(magnitude);
    const int length = count + (sign != 0);
    const int pad = fields.field_width > length ? fields.field_width - length : 0;
    zq_wchar *place = claim(out, static_cast<std::size_t>(length + pad));
    if (!place) return false;

    // Right: spaces, sign, digits. Left: sign, digits, spaces. Zero fill:
    // sign, zeros, digits.
    const auto fill_units = static_cast<std::size_t>(pad);
    zq_wchar *text = place;
    if (fields.justification == justify_mode::justify_right) {
        fill(place, u' ', fill_units);
        text += pad;
    } else if (fields.justification == justify_mode::justify_left) {
        fill(place + length, u' ', fill_units);
    }
    // A unit that is no sign is written over by the first digit or zero.
    *text = sign;
    text += sign != 0;
    if (fields.justification == justify_mode::justify_zero_fill) {
        fill(text, u'0', fill_units);
        text += pad;
    }
    zq_wchar *const end = text + count;
    if (hex)
        digits::put_hex(end, magnitude, count, conversion != u'x');
    else
        digits::put_decimal(end, magnitude);
    return true;
}

template <class Word>
[[gnu::always_inline]] inline bool write_integer(output &out, const format_spec &fields, Word value,
                                                 zq_wchar *buffer_end) {
    if (write_short_integer(out, fields, value)) return true;
    zq_wchar *text;
    if constexpr (sizeof(Word) > 4)
        text = longlong2str(value, buffer_end, fields);
    else
        text = long2str(value, buffer_end, fields);
    return write_converted(out, fields, text, buffer_end);
}

// The next argument of an integer directive as its unsigned type. Under d
// and i it was passed as the signed type, and reading a negative value as
// the unsigned one is undefined.
template <class Signed, class Unsigned>
Unsigned integer_argument(argument_list &args, bool is_signed) {
    if (is_signed) return static_cast<Unsigned>(va_arg(args.list, Signed));
    return va_arg(args.list, Unsigned);
}

// Takes an integer directive's argument and writes its field; false when the
// converter refuses it.
bool integer_directive(output &out, argument_list &args, const format_spec &fields,
                       zq_wchar *buffer_end) {
    const bool is_signed = fields.conversion == u'd' || fields.conversion == u'i';
    switch (fields.argument_size) {
    case size_class::size_pointer: {
        const auto address = reinterpret_cast<std::uintptr_t>(va_arg(args.list, void *));
        if constexpr (sizeof(address) > 4)
            return write_integer(out, fields, std::uint64_t{address}, buffer_end);
        return write_integer(out, fields, static_cast<std::uint32_t>(address), buffer_end);
    }
    case size_class::size_long_long:
        return write_integer(out, fields,
                             static_cast<std::uint64_t>(
                                 integer_argument<long long, unsigned long long>(args, is_signed)),
                             buffer_end);
    case size_class::size_long: {
        const auto value = integer_argument<long, unsigned long>(args, is_signed);
        if constexpr (sizeof(long) > 4)
            return write_integer(out, fields, std::uint64_t{value}, buffer_end);
        return write_integer(out, fields, static_cast<std::uint32_t>(value), buffer_end);
    }
    case size_class::size_short: {
        const auto value = integer_argument<int, unsigned>(args, is_signed);
        // h keeps the low 16 bits, sign-extended under d and i.
        const std::uint32_t word =
            is_signed ? static_cast<std::uint32_t>(static_cast<std::int16_t>(value))
                      : (value & 0xFFFFu);
        return write_integer(out, fields, word, buffer_end);
    }
    default:
        return write_integer(
            out, fields,
            static_cast<std::uint32_t>(integer_argument<int, unsigned>(args, is_signed)),
            buffer_end);
    }
}

// The record of a directive of one letter, as quick_directive (and so the
// parser) gives it.
constexpr format_spec one_letter_record(zq_wchar letter) {
    const zq_wchar text[2] = {letter, 0};
    format_spec fields{};
    quick_directive(text, fields);
    return fields;
}

// "%d", "%i", "%u", "%x" and "%X", the commonest directives: their record is
// a constant, so that what depends on it folds away.
template <zq_wchar Conversion>
void plain_integer(output &out, argument_list &args, zq_wchar *buffer_end) {
    constexpr format_spec fields = one_letter_record(Conversion);
    constexpr bool is_signed = Conversion == u'd' || Conversion == u'i';
    write_integer(out, fields, integer_argument<int, unsigned>(args, is_signed), buffer_end);
}

// A directive of one letter taken here without a record of its own: the
// integers above and "%s". False for any other.
bool plain_directive(output &out, zq_wchar letter, argument_list &args, zq_wchar *buffer) {
    zq_wchar *const buffer_end = buffer + conversion_buffer_units;
    switch (letter) {
    case u'd': plain_integer<u'd'>(out, args, buffer_end); return true;
    case u'i': plain_integer<u'i'>(out, args, buffer_end); return true;
    case u'u': plain_integer<u'u'>(out, args, buffer_end); return true;
    case u'x': plain_integer<u'x'>(out, args, buffer_end); return true;
    case u'X': plain_integer<u'X'>(out, args, buffer_end); return true;
    case u's': {
        constexpr format_spec fields = one_letter_record(u's');
        write_narrow_string(out, fields, va_arg(args.list, const char *), buffer);
        return true;
    }
    default: return false;
    }
}

// Takes the directive's argument, converts it and writes its field. False
// when the directive proves invalid.
bool convert(output &out, const format_spec &fields, argument_list &args, zq_wchar *buffer) {
    zq_wchar *const buffer_end = buffer + conversion_buffer_units;
    switch (fields.conversion) {
    case u'd':
    case u'i':
    case u'o':
    case u'u':
    case u'x':
    case u'X': return integer_directive(out, args, fields, buffer_end);
    case u'e':
    case u'E':
    case u'f':
    case u'F':
    case u'g':
    case u'G': {
        const double value = fields.argument_size == size_class::size_long_double
                                 ? static_cast<double>(va_arg(args.list, long double))
                                 : va_arg(args.list, double);
        return write_converted(out, fields, format_floating(value, buffer_end, fields), buffer_end);
    }
    case u'c': {
        const int value = va_arg(args.list, int);
        std::size_t length = 1;
        if (fields.argument_size == size_class::size_wide)
            buffer[0] = static_cast<zq_wchar>(value);
        else
            length = static_cast<std::size_t>(narrow_character(buffer, value));
        write_field(out, fields, buffer, length);
        return true;
    }
    case u's':
        if (fields.argument_size == size_class::size_wide) {
            const wide_text text = wide_string_text(va_arg(args.list, const zq_wchar *), fields);
            write_field(out, fields, text.units, text.length);
        } else {
            write_narrow_string(out, fields, va_arg(args.list, const char *), buffer);
        }
        return true;
    case u'n': store_total(args, fields.argument_size, out.total); return true;
    default: // "%%"
        buffer[0] = u'%';
        write_field(out, fields, buffer, 1);
        return true;
    }
}

// The end of the literal run at p: the next '%' or the end of the format.
// Most runs are a few units between directives, found here before the
// vector scan is worth its call.
const zq_wchar *literal_end(const zq_wchar *p) {
    for (int i = 0; i < 8; i++, p++)
        if (*p == u'%' || *p == 0) return p;
    const zq_wchar *percent = zq::wcschr(p, u'%');
    return percent ? percent : p + zq::wcslen(p);
}

// Each turn writes a literal run or one directive; the call ends at the end
// of the format, at an invalid directive, or once the total has passed
// INT_MAX.
void run(output &out, const zq_wchar *p, argument_list &args) {
    zq_wchar buffer[conversion_buffer_units];
    while (*p && !out.overflowed) {
        if (*p != u'%') {
            const zq_wchar *end = literal_end(p);
            write_literal(out, p, static_cast<std::size_t>(end - p));
            p = end;
            continue;
        }
        if (plain_directive(out, p[1], args, buffer)) {
            p += 2;
            continue;
        }
        format_spec fields;
        const zq_wchar *next = quick_directive(p + 1, fields);
        if (!next) next = parse_directive(p + 1, args, fields);
        if (!next || !convert(out, fields, args, buffer)) {
            // The rest of the format, from this '%', goes out as it stands.
            write_literal(out, p, zq::wcslen(p));
            return;
        }
        p = next;
    }
}

} // namespace

namespace {

int format_into(zq_wchar *buffer, size_t count, const zq_wchar *format, argument_list &list) {
    // No output reaches 2^32 - 1 units, so a larger capacity changes nothing.
    const auto capacity = count < UINT32_MAX ? static_cast<std::uint32_t>(count) : UINT32_MAX;
    // A null buffer (capacity 0) drops every unit like any full buffer; the
    // sink gets a place of its own so that it never sees the null.
    zq_wchar nowhere;
    output out{{buffer ? buffer : &nowhere, capacity, 0}, 0, false};
    run(out, format, list);

    const bool fits = !out.overflowed && static_cast<std::uint32_t>(out.total) < capacity;
    if (fits) {
        buffer[out.total] = 0;
        return out.total;
    }
    // Terminate what was stored: at the last place when the buffer is full.
    if (capacity) buffer[out.sink.written < capacity ? out.sink.written : capacity - 1] = 0;
    return -1;
}

} // namespace

int zq_vswprintf(zq_wchar *buffer, size_t count, const zq_wchar *format, va_list args) {
    argument_list list;
    va_copy(list.list, args);
    const int result = format_into(buffer, count, format, list);
    va_end(list.list);
    return result;
}

// Takes its arguments straight into the list: copying a list that was just
// started costs more than the formatting of a short directive.
int zq_swprintf(zq_wchar *buffer, size_t count, const zq_wchar *format, ...) {
    argument_list list;
    va_start(list.list, format);
    const int result = format_into(buffer, count, format, list);
    va_end(list.list);
    return result;
}
