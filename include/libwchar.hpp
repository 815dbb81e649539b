// SPDX-License-Identifier: MIT
// libwchar for C++ hosts (C++20, header only; nothing here is exported by the
// library and nothing allocates unless a function returns a string):
//
//   zq::format(u"%ls has %d items", name, n)   a std::u16string, in a result
//   zq::format_to(buffer, count, u"...", ...)  exactly zq_swprintf
//   zq::formatted_size(u"...", ...)            the length, nothing stored
//   zq::runtime(fmt)                           a format made at run time
//   zq::to_utf8 / zq::from_utf8                UTF-16 units <-> UTF-8 bytes
//   zq::next_character                         one character of UTF-8
//
// A format given as a u"..." literal is checked at compile time by the
// library's own directive grammar (libwchar/directive.hpp) against the
// arguments' types, with the promotions of a C variadic call and nothing else.
// A mistake stops the compilation in zq::format_error, whose function names
// say what is wrong; the directive's unit in the format (from 1) is the
// element the report reads of the array zq::format_error::at_unit.
#ifndef LIBWCHAR_HPP
#define LIBWCHAR_HPP

#include <climits>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <tuple>
#include <type_traits>
#include <utility>

#include <libwchar.h>
#include <libwchar/directive.hpp>

namespace zq {

// ---------------------------------------------------------------------------
// What a directive takes, and what an argument passes as.

namespace detail {

// The C type a directive takes from the argument list.
enum class takes : std::uint8_t {
    nothing, // "%%"
    int_,
    long_,
    long_long,
    unsigned_,
    unsigned_long,
    unsigned_long_long,
    double_,
    long_double,
    character, // %lc: an int or a zq_wint
    narrow_string,
    wide_string,
    pointer,
    signed_char_pointer,
    short_pointer,
    int_pointer,
    long_pointer,
    long_long_pointer,
};

constexpr const char *name_of(takes t) {
    switch (t) {
    case takes::nothing: return "nothing";
    case takes::int_: return "int";
    case takes::long_: return "long";
    case takes::long_long: return "long long";
    case takes::unsigned_: return "unsigned int";
    case takes::unsigned_long: return "unsigned long";
    case takes::unsigned_long_long: return "unsigned long long";
    case takes::double_: return "double";
    case takes::long_double: return "long double";
    case takes::character: return "int or zq_wint";
    case takes::narrow_string: return "const char *";
    case takes::wide_string: return "const zq_wchar * (or a std::u16string)";
    case takes::pointer: return "a pointer";
    case takes::signed_char_pointer: return "signed char *";
    case takes::short_pointer: return "short *";
    case takes::int_pointer: return "int *";
    case takes::long_pointer: return "long *";
    case takes::long_long_pointer: return "long long *";
    }
    return "";
}

// The argument of a directive the grammar accepted, as the formatter takes
// it from its argument list.
constexpr takes argument_taken(const grammar::format_spec &f) {
    using grammar::size_class;
    const size_class size = f.argument_size;
    switch (f.conversion) {
    case u'%': return takes::nothing;
    case u'd':
    case u'i':
        return size == size_class::size_long        ? takes::long_
               : size == size_class::size_long_long ? takes::long_long
                                                    : takes::int_;
    case u'o':
    case u'u':
    case u'x':
    case u'X':
        return size == size_class::size_pointer     ? takes::pointer
               : size == size_class::size_long      ? takes::unsigned_long
               : size == size_class::size_long_long ? takes::unsigned_long_long
                                                    : takes::unsigned_;
    case u'e':
    case u'E':
    case u'f':
    case u'F':
    case u'g':
    case u'G': return size == size_class::size_long_double ? takes::long_double : takes::double_;
    case u'c': return size == size_class::size_wide ? takes::character : takes::int_;
    case u's': return size == size_class::size_wide ? takes::wide_string : takes::narrow_string;
    default: // 'n'
        return size == size_class::size_char        ? takes::signed_char_pointer
               : size == size_class::size_short     ? takes::short_pointer
               : size == size_class::size_long      ? takes::long_pointer
               : size == size_class::size_long_long ? takes::long_long_pointer
                                                    : takes::int_pointer;
    }
}

template <class T, class... U> inline constexpr bool is_one_of = (std::is_same_v<T, U> || ...);

// An integer type that a C call promotes to int, and whose every value is
// also an unsigned int's: it may stand where an unsigned int is read.
template <class T>
inline constexpr bool is_small_unsigned =
    is_one_of<T, bool, unsigned char, unsigned short, char8_t, char16_t>;

// The type T reaches a variadic function as (integer promotion, float to
// double); void for what cannot pass through one.
template <class T, class = void> struct promoted {
    using type = void;
};
template <class T> struct promoted<T, std::enable_if_t<std::is_integral_v<T>>> {
    using type = decltype(+T{});
};
// An enumeration without a fixed scope passes as its promoted underlying type.
template <class T>
struct promoted<T, std::enable_if_t<std::is_enum_v<T> && std::is_convertible_v<T, std::underlying_type_t<T>>>> {
    using type = decltype(+std::underlying_type_t<T>{});
};
template <> struct promoted<float> {
    using type = double;
};
template <> struct promoted<double> {
    using type = double;
};
template <> struct promoted<long double> {
    using type = long double;
};

template <class T> struct is_u16string : std::false_type {};
template <class Traits, class Allocator>
struct is_u16string<std::basic_string<char16_t, Traits, Allocator>> : std::true_type {};

template <class T> struct is_u16string_view : std::false_type {};
template <class Traits>
struct is_u16string_view<std::basic_string_view<char16_t, Traits>> : std::true_type {};

template <class Pointer, class Target>
inline constexpr bool points_to =
    std::is_pointer_v<Pointer> && std::is_same_v<std::remove_cv_t<std::remove_pointer_t<Pointer>>, Target>;

// Whether an argument of type T (as given) may stand where t is read.
template <class T> constexpr bool accepts(takes t) {
    using P = std::decay_t<T>;
    using Q = typename promoted<P>::type;
    constexpr bool null = std::is_null_pointer_v<P>;
    switch (t) {
    case takes::nothing: return false;
    case takes::int_: return std::is_same_v<Q, int>;
    case takes::long_: return std::is_same_v<Q, long>;
    case takes::long_long: return std::is_same_v<Q, long long>;
    case takes::unsigned_: return std::is_same_v<Q, unsigned> || is_small_unsigned<P>;
    case takes::unsigned_long: return std::is_same_v<Q, unsigned long>;
    case takes::unsigned_long_long: return std::is_same_v<Q, unsigned long long>;
    case takes::double_: return std::is_same_v<Q, double>;
    case takes::long_double: return std::is_same_v<Q, long double>;
    case takes::character:
        return std::is_same_v<Q, int> || std::is_same_v<Q, zq_wint> || is_small_unsigned<P>;
    case takes::narrow_string: return null || points_to<P, char>;
    case takes::wide_string: return null || points_to<P, char16_t> || is_u16string<P>::value;
    case takes::pointer: return null || (std::is_pointer_v<P> && !std::is_function_v<std::remove_pointer_t<P>>);
    case takes::signed_char_pointer: return std::is_same_v<P, signed char *>;
    case takes::short_pointer: return std::is_same_v<P, short *>;
    case takes::int_pointer: return std::is_same_v<P, int *>;
    case takes::long_pointer: return std::is_same_v<P, long *>;
    case takes::long_long_pointer: return std::is_same_v<P, long long *>;
    }
    return false;
}

// The argument's type, for a report.
template <class T> constexpr const char *type_name() {
    using P = std::decay_t<const T &>; // an array argument is a const one
#define LIBWCHAR_NAME(type)                                                                        \
    if constexpr (std::is_same_v<P, type>) return #type;                                          \
    else
    LIBWCHAR_NAME(bool)
    LIBWCHAR_NAME(char)
    LIBWCHAR_NAME(signed char)
    LIBWCHAR_NAME(unsigned char)
    LIBWCHAR_NAME(short)
    LIBWCHAR_NAME(unsigned short)
    LIBWCHAR_NAME(int)
    LIBWCHAR_NAME(unsigned)
    LIBWCHAR_NAME(long)
    LIBWCHAR_NAME(unsigned long)
    LIBWCHAR_NAME(long long)
    LIBWCHAR_NAME(unsigned long long)
    LIBWCHAR_NAME(char8_t)
    LIBWCHAR_NAME(char16_t)
    LIBWCHAR_NAME(char32_t)
    LIBWCHAR_NAME(wchar_t)
    LIBWCHAR_NAME(float)
    LIBWCHAR_NAME(double)
    LIBWCHAR_NAME(long double)
    LIBWCHAR_NAME(std::nullptr_t)
    LIBWCHAR_NAME(char *)
    LIBWCHAR_NAME(const char *)
    LIBWCHAR_NAME(char16_t *)
    LIBWCHAR_NAME(const char16_t *)
    LIBWCHAR_NAME(const char8_t *)
    LIBWCHAR_NAME(const char32_t *)
    LIBWCHAR_NAME(const wchar_t *)
    LIBWCHAR_NAME(void *)
    LIBWCHAR_NAME(const void *)
    LIBWCHAR_NAME(int *)
    LIBWCHAR_NAME(long *)
    LIBWCHAR_NAME(long long *)
    LIBWCHAR_NAME(short *)
    LIBWCHAR_NAME(signed char *)
    LIBWCHAR_NAME(unsigned *)
    LIBWCHAR_NAME(std::string)
    LIBWCHAR_NAME(std::string_view)
    LIBWCHAR_NAME(std::u16string)
    LIBWCHAR_NAME(std::u16string_view)
    if constexpr (std::is_pointer_v<P>) return "another pointer";
    else if constexpr (std::is_enum_v<P>) return "an enumeration";
    else return "a class or other type";
#undef LIBWCHAR_NAME
}

} // namespace detail

// ---------------------------------------------------------------------------
// Reports of a format check.  Each is reached only while a format is checked
// at compile time, and stops that evaluation by reading at_unit out of its
// bounds at the directive's unit (from 1), so that the compiler's message
// carries the position.  The function names say what is wrong; their template
// arguments (g++) and the values of `where` (clang) say which argument, of
// which type, and which directive.

namespace format_error {

struct where {
    const char *named;        // the directive by its conversion and size ("%ld")
    int unit;                 // its position in the format, from 1
    int argument;             // the argument's number, from 1; 0 when none is concerned
    const char *given;        // the argument's type
    const char *takes;        // the type the directive takes
    const char16_t *at;       // the '%' that opens it in the format
    char16_t conversion;      // the conversion character as written
    grammar::size_class size; // the size as written
};

inline constexpr char at_unit[1] = {};

constexpr char stop(where w) {
    return at_unit[w.unit];
}

// An accepted directive, by the conversion character and size written.
template <char Conversion, grammar::size_class Size> struct directive {
    static constexpr char takes_another_type(where w) { return stop(w); }
    static constexpr char has_no_argument_left(where w) { return stop(w); }
    static constexpr char has_a_precision_above_509_which_the_conversion_refuses(where w) {
        return stop(w);
    }
    static constexpr char is_a_size_the_conversion_does_not_take_so_it_prints_literally(where w) {
        return stop(w);
    }
};

// A directive the grammar rejects, by the character where it stopped.
template <char Conversion> struct conversion {
    static constexpr char is_none_so_the_directive_prints_literally(where w) { return stop(w); }
    static constexpr char follows_a_width_above_509_so_the_directive_prints_literally(where w) {
        return stop(w);
    }
    static constexpr char takes_no_precision_so_the_directive_prints_literally(where w) {
        return stop(w);
    }
};

} // namespace format_error

namespace detail {

// A directive by its conversion character and size, for a report.
constexpr const char *directive_name(char16_t conversion, grammar::size_class size) {
    using grammar::size_class;
#define LIBWCHAR_SIZES(c)                                                                          \
    switch (size) {                                                                                \
    case size_class::size_char: return "%hh" c;                                                    \
    case size_class::size_short: return "%h" c;                                                    \
    case size_class::size_long: return "%l" c;                                                     \
    case size_class::size_long_long: return "%ll" c;                                               \
    case size_class::size_long_double: return "%L" c;                                              \
    default: return "%" c;                                                                         \
    }
    switch (conversion) {
    case u'd': LIBWCHAR_SIZES("d")
    case u'i': LIBWCHAR_SIZES("i")
    case u'o': LIBWCHAR_SIZES("o")
    case u'u': LIBWCHAR_SIZES("u")
    case u'x': LIBWCHAR_SIZES("x")
    case u'X': LIBWCHAR_SIZES("X")
    case u'p': LIBWCHAR_SIZES("p")
    case u'e': LIBWCHAR_SIZES("e")
    case u'E': LIBWCHAR_SIZES("E")
    case u'f': LIBWCHAR_SIZES("f")
    case u'F': LIBWCHAR_SIZES("F")
    case u'g': LIBWCHAR_SIZES("g")
    case u'G': LIBWCHAR_SIZES("G")
    case u'c': LIBWCHAR_SIZES("c")
    case u's': LIBWCHAR_SIZES("s")
    case u'n': LIBWCHAR_SIZES("n")
    default: return "";
    }
#undef LIBWCHAR_SIZES
}

// The character a rejected directive stopped at, for a report.
constexpr const char *character_name(char16_t c) {
    constexpr const char *printable[95] = {
    "' '", "'!'", "'\"'", "'#'", "'$'", "'%'", "'&'", "'''", "'('", "')'", "'*'", "'+'", "','",
    "'-'", "'.'", "'/'", "'0'", "'1'", "'2'", "'3'", "'4'", "'5'", "'6'", "'7'", "'8'", "'9'",
    "':'", "';'", "'<'", "'='", "'>'", "'?'", "'@'", "'A'", "'B'", "'C'", "'D'", "'E'", "'F'",
    "'G'", "'H'", "'I'", "'J'", "'K'", "'L'", "'M'", "'N'", "'O'", "'P'", "'Q'", "'R'", "'S'",
    "'T'", "'U'", "'V'", "'W'", "'X'", "'Y'", "'Z'", "'['", "'\\'", "']'", "'^'", "'_'", "'`'",
    "'a'", "'b'", "'c'", "'d'", "'e'", "'f'", "'g'", "'h'", "'i'", "'j'", "'k'", "'l'", "'m'",
    "'n'", "'o'", "'p'", "'q'", "'r'", "'s'", "'t'", "'u'", "'v'", "'w'", "'x'", "'y'", "'z'",
    "'{'", "'|'", "'}'", "'~'"};
    if (c == 0) return "the format's end";
    return c >= u' ' && c <= u'~' ? printable[c - u' '] : "a unit beyond ASCII";
}

} // namespace detail

namespace detail {

enum class problem : std::uint8_t {
    takes_another_type,
    no_argument_left,
    precision_refused,
    size_not_accepted,
    unknown_conversion,
    width_above_limit,
    precision_with_c,
};

template <char C, grammar::size_class S> constexpr char report_as(problem p, format_error::where w) {
    using d = format_error::directive<C, S>;
    switch (p) {
    case problem::takes_another_type: return d::takes_another_type(w);
    case problem::no_argument_left: return d::has_no_argument_left(w);
    case problem::precision_refused: return d::has_a_precision_above_509_which_the_conversion_refuses(w);
    default: return d::is_a_size_the_conversion_does_not_take_so_it_prints_literally(w);
    }
}

template <char C> constexpr char report_sized(problem p, format_error::where w) {
    using grammar::size_class;
    switch (w.size) {
    case size_class::size_char: return report_as<C, size_class::size_char>(p, w);
    case size_class::size_short: return report_as<C, size_class::size_short>(p, w);
    case size_class::size_long: return report_as<C, size_class::size_long>(p, w);
    case size_class::size_long_long: return report_as<C, size_class::size_long_long>(p, w);
    case size_class::size_long_double: return report_as<C, size_class::size_long_double>(p, w);
    default: return report_as<C, size_class::size_none>(p, w);
    }
}

// A report about an accepted directive (or one whose size alone is wrong).
constexpr char report_directive(problem p, format_error::where w) {
    switch (w.conversion) {
    case u'd': return report_sized<'d'>(p, w);
    case u'i': return report_sized<'i'>(p, w);
    case u'o': return report_sized<'o'>(p, w);
    case u'u': return report_sized<'u'>(p, w);
    case u'x': return report_sized<'x'>(p, w);
    case u'X': return report_sized<'X'>(p, w);
    case u'p': return report_sized<'p'>(p, w);
    case u'e': return report_sized<'e'>(p, w);
    case u'E': return report_sized<'E'>(p, w);
    case u'f': return report_sized<'f'>(p, w);
    case u'F': return report_sized<'F'>(p, w);
    case u'g': return report_sized<'g'>(p, w);
    case u'G': return report_sized<'G'>(p, w);
    case u'c': return report_sized<'c'>(p, w);
    case u's': return report_sized<'s'>(p, w);
    default: return report_sized<'n'>(p, w);
    }
}

template <char C> constexpr char report_rejected_as(problem p, format_error::where w) {
    using c = format_error::conversion<C>;
    switch (p) {
    case problem::width_above_limit: return c::follows_a_width_above_509_so_the_directive_prints_literally(w);
    case problem::precision_with_c: return c::takes_no_precision_so_the_directive_prints_literally(w);
    default: return c::is_none_so_the_directive_prints_literally(w);
    }
}

// A directive the grammar rejects: named by the character where it stopped,
// '\0' for the format's end and '?' for a unit beyond ASCII.
template <std::size_t... I>
constexpr char report_rejected(problem p, format_error::where w, std::index_sequence<I...>) {
    char r = 0;
    const char16_t at = w.conversion;
    const bool printable = at >= u' ' && at <= u'~';
    const bool found = ((printable && at == u' ' + I ? (r = report_rejected_as<static_cast<char>(' ' + I)>(p, w), true)
                                                      : false) ||
                        ...);
    if (!found) r = at == 0 ? report_rejected_as<'\0'>(p, w) : report_rejected_as<'?'>(p, w);
    return r;
}

} // namespace detail

namespace format_error {

// An argument, by its number (from 1) and type.
template <int Argument, class Given> struct argument {
    static constexpr char is_not_what_the_directive_takes(where w) {
        return detail::report_directive(detail::problem::takes_another_type, w);
    }
    static constexpr char is_a_u16string_view_which_has_no_terminator_for_ls(where w) { return stop(w); }
    static constexpr char has_no_directive(where w) { return stop(w); }
};

} // namespace format_error

namespace detail {

// Checks a format against the argument types Args.  Runs only at compile
// time; a mistake ends it in a report.
template <class... Args> struct format_check {
    static constexpr std::size_t count = sizeof...(Args);
    using indices = std::index_sequence_for<Args...>;

    template <std::size_t I> using arg = std::tuple_element_t<I, std::tuple<Args...>>;

    template <std::size_t... I> static constexpr bool accepts_at([[maybe_unused]] std::size_t i, [[maybe_unused]] takes t,
                                     std::index_sequence<I...>) {
        bool r = false;
        (void)((i == I ? (r = accepts<arg<I>>(t), true) : false) || ...);
        return r;
    }

    template <std::size_t... I> static constexpr const char *name_at([[maybe_unused]] std::size_t i, std::index_sequence<I...>) {
        const char *r = "nothing";
        (void)((i == I ? (r = type_name<arg<I>>(), true) : false) || ...);
        return r;
    }

    template <std::size_t... I> static constexpr bool is_view_at([[maybe_unused]] std::size_t i, std::index_sequence<I...>) {
        bool r = false;
        (void)((i == I ? (r = is_u16string_view<std::decay_t<arg<I>>>::value, true) : false) || ...);
        return r;
    }

    enum class about : std::uint8_t { mismatch, view, surplus };

    template <std::size_t K> static constexpr char report_argument(about a, format_error::where w) {
        using e = format_error::argument<static_cast<int>(K + 1), arg<K>>;
        if (a == about::mismatch) return e::is_not_what_the_directive_takes(w);
        if (a == about::view) return e::is_a_u16string_view_which_has_no_terminator_for_ls(w);
        return e::has_no_directive(w);
    }

    template <std::size_t... I>
    static constexpr void report([[maybe_unused]] std::size_t i, [[maybe_unused]] about a,
                                 [[maybe_unused]] format_error::where w, std::index_sequence<I...>) {
        (void)((i == I ? (report_argument<I>(a, w), true) : false) || ...);
    }

    // The size written before the conversion at c.
    static constexpr grammar::size_class size_written(const char16_t *c) {
        using grammar::size_class;
        if (c[-1] == u'h') return c[-2] == u'h' ? size_class::size_char : size_class::size_short;
        if (c[-1] == u'l') return c[-2] == u'l' ? size_class::size_long_long : size_class::size_long;
        if (c[-1] == u'L') return size_class::size_long_double;
        return size_class::size_none;
    }

    static constexpr bool takes_value(std::size_t next, takes t, format_error::where &w) {
        w.argument = static_cast<int>(next) + 1;
        w.takes = name_of(t);
        w.given = name_at(next, indices{});
        if (next >= count) {
            report_directive(problem::no_argument_left, w);
            return false;
        }
        if (!accepts_at(next, t, indices{})) {
            const about a = t == takes::wide_string && is_view_at(next, indices{}) ? about::view : about::mismatch;
            report(next, a, w, indices{});
            return false;
        }
        return true;
    }

    static constexpr void run(const char16_t *s) {
        std::size_t next = 0; // the next argument
        const char16_t *p = s;
        for (; *p; p++) {
            if (*p != u'%') continue;
            format_error::where w{"", static_cast<int>(p - s) + 1, 0, "", "", p, 0, grammar::size_class::size_none};
            // A '*' takes an int.  Its value is not known here; 0 keeps valid
            // every directive that some value keeps valid ("%.*c" is not).
            std::size_t stars[2] = {};
            int star_count = 0;
            auto star = [&]() -> int {
                stars[star_count++] = next++;
                return 0;
            };
            grammar::format_spec fields{};
            const grammar::parse_result r = grammar::parse_directive(p + 1, star, fields);
            w.conversion = *r.end;
            w.size = size_written(r.end);
            w.named = directive_name(w.conversion, w.size);
            if (r.judged == grammar::verdict::size_not_accepted) {
                report_directive(problem::size_not_accepted, w);
                return;
            }
            if (r.judged != grammar::verdict::valid) {
                w.named = r.judged == grammar::verdict::width_above_limit ? "a width above 509"
                          : r.judged == grammar::verdict::precision_with_c ? "%c with a precision"
                                                                            : character_name(w.conversion);
                const problem why = r.judged == grammar::verdict::width_above_limit ? problem::width_above_limit
                                    : r.judged == grammar::verdict::precision_with_c ? problem::precision_with_c
                                                                                      : problem::unknown_conversion;
                report_rejected(why, w, std::make_index_sequence<95>{});
                return;
            }
            w.conversion = r.end[-1];
            w.size = size_written(r.end - 1);
            w.named = directive_name(w.conversion, w.size);
            for (int k = 0; k < star_count; k++)
                if (!takes_value(stars[k], takes::int_, w)) return;
            const takes t = argument_taken(fields);
            if (t != takes::nothing) {
                if (!takes_value(next, t, w)) return;
                next++;
                // A precision above the limit is refused whatever the value.
                const bool numeric = t != takes::character && t != takes::narrow_string &&
                                     t != takes::wide_string && fields.conversion != u'n' && fields.conversion != u'c';
                if (numeric && fields.precision_given && fields.precision > grammar::directive_limit) {
                    report_directive(problem::precision_refused, w);
                    return;
                }
            }
            p = r.end - 1;
        }
        if (next < count) {
            // Reported at the format's terminator.
            format_error::where w{"no directive", static_cast<int>(p - s) + 1, static_cast<int>(next) + 1,
                                  name_at(next, indices{}), "nothing", p, 0, grammar::size_class::size_none};
            report(next, about::surplus, w, indices{});
        }
    }
};

} // namespace detail

// ---------------------------------------------------------------------------
// Formats.

// A format made at run time: not checked.
struct runtime_format {
    const char16_t *text;
};

inline runtime_format runtime(const char16_t *format) noexcept {
    return {format};
}
inline runtime_format runtime(const std::u16string &format) noexcept {
    return {format.c_str()};
}

template <class... Args> class basic_format_string {
  public:
    template <std::size_t N>
    consteval basic_format_string(const char16_t (&s)[N]) : text_(s), size_(N - 1) {
        std::size_t n = 0;
        while (n < N && s[n]) n++;
        size_ = n; // an array that is not terminated fails in the check's read
        detail::format_check<Args...>::run(s);
    }
    basic_format_string(runtime_format r) noexcept : text_(r.text), size_(std::char_traits<char16_t>::length(r.text)) {}

    const char16_t *get() const noexcept { return text_; }
    std::size_t size() const noexcept { return size_; }

  private:
    const char16_t *text_;
    std::size_t size_;
};

template <class... Args> using format_string = basic_format_string<std::type_identity_t<Args>...>;

namespace detail {

// An argument as the variadic call receives it: a std::u16string by its
// terminated units; a view has no terminator, so it is never passed.
template <class T> decltype(auto) pass(const T &value) noexcept {
    using P = std::decay_t<const T &>;
    static_assert(!is_u16string_view<P>::value,
                  "a std::u16string_view has no terminator; pass a std::u16string or its c_str()");
    if constexpr (is_u16string<P>::value) {
        return value.c_str();
    } else {
        static_assert(std::is_scalar_v<P>, "an argument of zq::format is a number, a pointer or a std::u16string");
        return static_cast<P>(value);
    }
}

} // namespace detail

// Exactly zq_swprintf(buffer, count, format, args...).
template <class... Args>
int format_to(zq_wchar *buffer, std::size_t count, format_string<Args...> format, const Args &...args) noexcept {
    return zq_swprintf(buffer, count, format.get(), detail::pass(args)...);
}

enum class format_errc : std::uint8_t {
    none,
    too_long, // more than INT_MAX units
    refused,  // a directive refused its value (the library printed the rest of
              // the format as it stands), or a run-time format held an invalid one
};

// The text of zq::format, or why there is none; no exception is involved.
class format_result {
  public:
    format_result(std::u16string text) noexcept : text_(std::move(text)) {}
    format_result(format_errc error) noexcept : error_(error) {}

    bool has_value() const noexcept { return error_ == format_errc::none; }
    explicit operator bool() const noexcept { return has_value(); }
    format_errc error() const noexcept { return error_; }

    std::u16string &value() & noexcept { return text_; }
    const std::u16string &value() const & noexcept { return text_; }
    std::u16string &&value() && noexcept { return std::move(text_); }
    std::u16string &operator*() & noexcept { return text_; }
    const std::u16string &operator*() const & noexcept { return text_; }
    std::u16string &&operator*() && noexcept { return std::move(text_); }
    const std::u16string *operator->() const noexcept { return &text_; }
    std::u16string *operator->() noexcept { return &text_; }

  private:
    std::u16string text_;
    format_errc error_ = format_errc::none;
};

namespace detail {

// The format with "%n" after it, so that one call reports the total even when
// the output does not fit.  A short format is copied into the frame.
class counted_format {
  public:
    counted_format(const char16_t *format, std::size_t size) {
        char16_t *to = size + 3 <= sizeof local_ / sizeof local_[0] ? local_ : (heap_.resize(size + 3), heap_.data());
        std::memcpy(to, format, size * sizeof(char16_t));
        to[size] = u'%';
        to[size + 1] = u'n';
        to[size + 2] = 0;
        text_ = to;
    }
    const char16_t *get() const noexcept { return text_; }

  private:
    char16_t local_[256];
    std::u16string heap_;
    const char16_t *text_;
};

// The length an argument under %s or %ls can give at most, read no further
// than a precision allows.
template <class T> std::size_t string_bound(const T &value, const grammar::format_spec &f) noexcept {
    using P = std::decay_t<const T &>;
    const auto most = f.precision_given ? static_cast<std::size_t>(f.precision) : SIZE_MAX;
    if (f.alternate_form) return 255;
    if constexpr (is_u16string<P>::value) {
        return value.size() < most ? value.size() : most;
    } else if constexpr (points_to<P, char> || points_to<P, char16_t>) {
        const P string = value; // an array as its first element's address
        if (!string) return 0;
        std::size_t n = 0;
        while (n < most && string[n]) n++;
        return n;
    } else {
        return 0;
    }
}

// Whether the output of format could pass INT_MAX units: its length, at
// most 512 units for each directive (a field is at most 509, a numeric text
// 511) and the strings' lengths.  Walks the directives with the library's
// grammar; the '*' values count as 0, which only lowers a width.
template <class... Args> bool could_pass_int_max(const char16_t *format, const Args &...args) noexcept {
    const auto all = std::forward_as_tuple(args...);
    std::size_t bound = 0, next = 0;
    for (const char16_t *p = format; *p; p++) {
        bound++;
        if (*p != u'%') continue;
        grammar::format_spec fields{};
        const grammar::parse_result r = grammar::parse_directive(
            p + 1,
            [&next] {
                next++;
                return 0;
            },
            fields);
        if (r.judged != grammar::verdict::valid) break;
        bound += 512;
        const takes t = argument_taken(fields);
        if (t == takes::narrow_string || t == takes::wide_string) {
            [&]<std::size_t... I>(std::index_sequence<I...>) {
                (void)((next == I ? (bound += string_bound(std::get<I>(all), fields), true) : false) || ...);
            }(std::index_sequence_for<Args...>{});
        }
        if (t != takes::nothing) next++;
        p = r.end - 1;
    }
    return bound > std::size_t{INT_MAX};
}

// The output of format, counted by the "%n" after it.  When that "%n" is
// not reached, the output passed INT_MAX units or a directive was refused,
// and the library printed the rest of the format as it stands.
template <class... Args>
format_result format_counted(const char16_t *format, std::size_t size, const Args &...args) {
    const counted_format counted(format, size);
    char16_t local[grammar::directive_limit + 1];
    int total = -1;
    const int n = zq_swprintf(local, sizeof local / sizeof local[0], counted.get(), pass(args)..., &total);
    if (total < 0) {
        if (n < 0 && could_pass_int_max(format, args...)) return format_errc::too_long;
        return format_errc::refused;
    }
    if (n >= 0) return std::u16string(local, static_cast<std::size_t>(n));
    std::u16string text(static_cast<std::size_t>(total), u'\0');
    int again = -1;
    const int m = zq_swprintf(text.data(), text.size() + 1, counted.get(), pass(args)..., &again);
    if (m != total) return format_errc::refused;
    return text;
}

} // namespace detail

// The text zq_swprintf writes into a buffer large enough: one call of the
// library when it fits 510 units, two otherwise.  An output longer than
// INT_MAX units, or one in which the library refuses a directive (and prints
// the rest of the format as it stands), is an error instead.
template <class... Args> format_result format(format_string<Args...> format, const Args &...args) {
    return detail::format_counted(format.get(), format.size(), args...);
}

// The number of units zq::format would give, without storing them; -1 when
// it gives an error.
template <class... Args> int formatted_size(format_string<Args...> format, const Args &...args) {
    const detail::counted_format counted(format.get(), format.size());
    int total = -1;
    (void)zq_swprintf(nullptr, 0, counted.get(), detail::pass(args)..., &total);
    return total;
}

// ---------------------------------------------------------------------------
// UTF-8.  Each unit or well-formed pair becomes one character; a lone
// surrogate becomes U+FFFD.  Each maximal ill-formed subpart of UTF-8 becomes
// one U+FFFD.  Nothing is read outside the input's extent.  The buffer forms
// store whole characters while they fit and return the length the whole
// conversion needs (no terminator); they allocate nothing and take no lock,
// so they serve a signal handler.

namespace detail {

inline std::uint64_t load64(const void *p) noexcept {
    std::uint64_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

constexpr bool is_high_surrogate(char32_t u) {
    return u - 0xD800 < 0x400;
}
constexpr bool is_low_surrogate(char32_t u) {
    return u - 0xDC00 < 0x400;
}

// Encodes units from p while p is below limit (end is where the input
// really ends, for the low half of a pair), into o without checking room:
// each unit below limit takes at most 3 bytes, a pair 4 for 2 units.  A high
// surrogate whose partner would lie at limit or past it is left for the
// caller.  Returns where it stopped; o is moved past what it wrote.
inline const char16_t *encode_utf8(const char16_t *p, const char16_t *limit, const char16_t *end,
                                   unsigned char *&o) noexcept {
    while (p < limit) {
        const char32_t u = *p;
        if (u < 0x80) {
            // A long run of ASCII eight units at a time, a short one unit by
            // unit (see decode_utf8).
            if (limit - p >= 8 && !((load64(p) | load64(p + 4)) & 0xFF80FF80FF80FF80u)) {
                do {
                    for (int k = 0; k < 8; k++) o[k] = static_cast<unsigned char>(p[k]);
                    o += 8;
                    p += 8;
                } while (limit - p >= 8 && !((load64(p) | load64(p + 4)) & 0xFF80FF80FF80FF80u));
            } else {
                *o++ = static_cast<unsigned char>(u);
                p++;
            }
            continue;
        }
        if (u < 0x800) {
            o[0] = static_cast<unsigned char>(0xC0 | u >> 6);
            o[1] = static_cast<unsigned char>(0x80 | (u & 0x3F));
            o += 2;
            p++;
        } else if (u - 0xD800 >= 0x800) {
            o[0] = static_cast<unsigned char>(0xE0 | u >> 12);
            o[1] = static_cast<unsigned char>(0x80 | (u >> 6 & 0x3F));
            o[2] = static_cast<unsigned char>(0x80 | (u & 0x3F));
            o += 3;
            p++;
        } else if (is_high_surrogate(u) && p + 1 < end && is_low_surrogate(p[1])) {
            if (p + 1 >= limit) break;
            const char32_t c = 0x10000 + ((u - 0xD800) << 10) + (p[1] - 0xDC00u);
            o[0] = static_cast<unsigned char>(0xF0 | c >> 18);
            o[1] = static_cast<unsigned char>(0x80 | (c >> 12 & 0x3F));
            o[2] = static_cast<unsigned char>(0x80 | (c >> 6 & 0x3F));
            o[3] = static_cast<unsigned char>(0x80 | (c & 0x3F));
            o += 4;
            p += 2;
        } else { // a lone half
            o[0] = 0xEF, o[1] = 0xBF, o[2] = 0xBD;
            o += 3;
            p++;
        }
    }
    return p;
}

// The bytes the units from p to end take.
inline std::size_t utf8_length(const char16_t *p, const char16_t *end) noexcept {
    std::size_t n = 0;
    while (p < end) {
        if (end - p >= 4 && !(load64(p) & 0xFF80FF80FF80FF80u)) {
            n += 4;
            p += 4;
            continue;
        }
        const char32_t u = *p++;
        if (u < 0x80) {
            n += 1;
        } else if (u < 0x800) {
            n += 2;
        } else if (is_high_surrogate(u) && p < end && is_low_surrogate(*p)) {
            n += 4;
            p++;
        } else {
            n += 3;
        }
    }
    return n;
}

} // namespace detail

inline std::size_t to_utf8(std::u16string_view in, char *out, std::size_t capacity) noexcept {
    const char16_t *p = in.data();
    const char16_t *const end = p + in.size();
    std::size_t n = 0;
    while (p < end && out && capacity - n >= 4) {
        // Where the room holds 3 bytes a unit, nothing needs a check.
        const std::size_t safe = (capacity - n) / 3;
        const char16_t *limit = static_cast<std::size_t>(end - p) < safe ? end : p + safe;
        auto *o = reinterpret_cast<unsigned char *>(out + n);
        p = detail::encode_utf8(p, limit, end, o);
        n = static_cast<std::size_t>(reinterpret_cast<char *>(o) - out);
        if (p == end) return n;
        if (p < limit) { // a pair across the limit
            if (capacity - n < 4) break;
            p = detail::encode_utf8(p, p + 2, end, o);
            n = static_cast<std::size_t>(reinterpret_cast<char *>(o) - out);
        }
    }
    // The last few bytes of room: whole characters while they fit.
    while (p < end && out && n < capacity) {
        const std::size_t k = detail::utf8_length(p, p + (detail::is_high_surrogate(*p) && end - p >= 2 &&
                                                                   detail::is_low_surrogate(p[1])
                                                               ? 2
                                                               : 1));
        if (capacity - n < k) break;
        auto *o = reinterpret_cast<unsigned char *>(out + n);
        p = detail::encode_utf8(p, p + (k == 4 ? 2 : 1), end, o);
        n += k;
    }
    return n + detail::utf8_length(p, end);
}

namespace detail {

// The character of the well-formed sequence at p, advancing p; or, for an
// ill-formed subpart, U+FFFD with p after that subpart (at least one byte).
inline char32_t decode_utf8(const unsigned char *&p, const unsigned char *end) noexcept {
    const unsigned lead = *p++;
    if (lead < 0x80) return lead;
    unsigned length;
    char32_t c;
    unsigned char low = 0x80, high = 0xBF; // the range of the second byte
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2, c = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3, c = lead & 0x0F;
        if (lead == 0xE0) low = 0xA0;
        if (lead == 0xED) high = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4, c = lead & 0x07;
        if (lead == 0xF0) low = 0x90;
        if (lead == 0xF4) high = 0x8F;
    } else {
        return 0xFFFD;
    }
    for (unsigned k = 1; k < length; k++) {
        if (p == end || *p < low || *p > high) return 0xFFFD;
        c = c << 6 | (*p++ & 0x3Fu);
        low = 0x80, high = 0xBF;
    }
    return c;
}

constexpr bool is_continuation(unsigned b) {
    return (b & 0xC0) == 0x80;
}

// Decodes bytes from p into o without checking room, while at least four
// bytes are left before limit (so that a sequence never reads past it), or
// an ASCII byte is next; each byte gives at most one unit.  Returns where it
// stopped; o is moved past what it wrote.
inline const unsigned char *decode_utf8(const unsigned char *p, const unsigned char *limit, char16_t *&o) noexcept {
    while (p < limit) {
        const unsigned b = *p;
        if (b < 0x80) {
            // A long run of ASCII sixteen bytes at a time; a short one byte
            // by byte, so that text with a few letters beyond ASCII between
            // its words costs one branch a byte.
            if (limit - p >= 16 && !((load64(p) | load64(p + 8)) & 0x8080808080808080u)) {
                do {
                    for (int k = 0; k < 16; k++) o[k] = p[k];
                    o += 16;
                    p += 16;
                } while (limit - p >= 16 && !((load64(p) | load64(p + 8)) & 0x8080808080808080u));
            } else {
                *o++ = static_cast<char16_t>(b);
                p++;
            }
            continue;
        }
        if (limit - p < 4) break;
        // The next four bytes, the first lowest, tested at once for the
        // lead and continuation bits of each well-formed length.  Anything
        // else, and the ranges that exclude overlong forms, surrogates and
        // values past U+10FFFF, go to the careful decoder, which also finds
        // where an ill-formed subpart ends.
        const std::uint32_t w = p[0] | std::uint32_t{p[1]} << 8 | std::uint32_t{p[2]} << 16 |
                                std::uint32_t{p[3]} << 24;
        if ((w & 0xC0E0) == 0x80C0 && b >= 0xC2) {
            *o++ = static_cast<char16_t>((b & 0x1F) << 6 | (w >> 8 & 0x3F));
            p += 2;
            continue;
        }
        if ((w & 0xC0C0F0) == 0x8080E0) {
            const char32_t c = (b & 0x0Fu) << 12 | (w >> 8 & 0x3Fu) << 6 | (w >> 16 & 0x3Fu);
            if (c >= 0x800 && c - 0xD800 >= 0x800) {
                *o++ = static_cast<char16_t>(c);
                p += 3;
                continue;
            }
        } else if ((w & 0xC0C0C0F8) == 0x808080F0) {
            const char32_t c = (b & 0x07u) << 18 | (w >> 8 & 0x3Fu) << 12 | (w >> 16 & 0x3Fu) << 6 | (w >> 24 & 0x3Fu);
            if (c - 0x10000 < 0x100000) {
                o[0] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                o[1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
                o += 2;
                p += 4;
                continue;
            }
        }
        *o++ = static_cast<char16_t>(decode_utf8(p, limit)); // U+FFFD
    }
    return p;
}

} // namespace detail

// The character that begins at in[position], position moved past it; for
// an ill-formed subpart, U+FFFD and position moved past that subpart.
// position must be below in.size().
inline char32_t next_character(std::string_view in, std::size_t &position) noexcept {
    const auto *const start = reinterpret_cast<const unsigned char *>(in.data());
    const unsigned char *p = start + position;
    const char32_t c = detail::decode_utf8(p, start + in.size());
    position = static_cast<std::size_t>(p - start);
    return c;
}

inline std::size_t from_utf8(std::string_view in, char16_t *out, std::size_t capacity) noexcept {
    const auto *p = reinterpret_cast<const unsigned char *>(in.data());
    const auto *const end = p + in.size();
    std::size_t n = 0;
    // Where the room holds a unit a byte, nothing needs a check.
    if (out && capacity > 0) {
        const std::size_t safe = capacity < in.size() ? capacity : in.size();
        char16_t *o = out;
        p = detail::decode_utf8(p, p + safe, o);
        n = static_cast<std::size_t>(o - out);
    }
    // The rest one character at a time: stored while it fits, then counted.
    bool storing = out != nullptr;
    while (p < end) {
        if (!storing && end - p >= 8 && !(detail::load64(p) & 0x8080808080808080u)) {
            n += 8;
            p += 8;
            continue;
        }
        const char32_t c = detail::decode_utf8(p, end);
        const std::size_t k = c > 0xFFFF ? 2 : 1;
        if (storing && capacity - n >= k) {
            if (k == 1) {
                out[n] = static_cast<char16_t>(c);
            } else {
                out[n] = static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10));
                out[n + 1] = static_cast<char16_t>(0xDC00 + (c & 0x3FF));
            }
        } else {
            storing = false;
        }
        n += k;
    }
    return n;
}

// A string of the whole conversion.  The room is first taken at the most a
// conversion can need (3 bytes a unit; a unit a byte), then cut to fit.
inline std::string to_utf8(std::u16string_view in) {
    std::string out;
#if defined(__cpp_lib_string_resize_and_overwrite)
    out.resize_and_overwrite(in.size() * 3, [&](char *p, std::size_t size) { return to_utf8(in, p, size); });
#else
    out.resize(in.size() * 3);
    out.resize(to_utf8(in, out.data(), out.size()));
#endif
    return out;
}

inline std::u16string from_utf8(std::string_view in) {
    std::u16string out;
#if defined(__cpp_lib_string_resize_and_overwrite)
    out.resize_and_overwrite(in.size(), [&](char16_t *p, std::size_t size) { return from_utf8(in, p, size); });
#else
    out.resize(in.size());
    out.resize(from_utf8(in, out.data(), out.size()));
#endif
    return out;
}

} // namespace zq

#endif
