// SPDX-License-Identifier: MIT
// What zq-printf says of itself.  --help prints it and the manual page
// zq-printf(1) is made from it, so the two cannot drift apart.  Texts are
// unwrapped paragraphs; each reader lays them out for its medium.
#pragma once

#include <span>
#include <string>
#include <string_view>

namespace zq_printf::help {

// A term and what it means, as in a two-column list.
struct entry {
    // text() puts the term at column 2 and its meaning at column 17. A term of up to 13 characters
    // shares the line with its meaning; "width, precision", 16 long, pushes it to the next line.
    std::string_view term;
    // Holds no line breaks: fill() wraps only at spaces and would count a newline as a column.
    std::string_view text;
};

// A part of the help.  An empty heading continues the part before it;
// manual is the heading of the part on the manual page, if it has one.
struct section {
    // text() adds the colon and the blank line before, so the heading carries neither. When it is
    // empty, the indent of the section before stays in force: none at the start, two columns after
    // a heading.
    std::string_view heading;
    std::string_view manual;
    // The spans own nothing; they point at the arrays below, which have static storage. text()
    // prints paragraphs, then entries, then bullets.
    std::span<const std::string_view> paragraphs;
    std::span<const entry> entries;
    std::span<const std::string_view> bullets;
};

// text() does not print this, so a change here does not show in --help.
inline constexpr std::string_view summary =
    "format and print data, as printf(1), with libwchar doing the formatting";

// text() prints usage[0] without a test, so at least one line must stay. main() takes --help and
// --version only as the sole argument; with more after them they are read as FORMAT.
inline constexpr std::string_view usage[] = {
    "zq-printf FORMAT [ARGUMENT]...",
    "zq-printf --help | --version",
};

inline constexpr std::string_view description[] = {
    "Print the ARGUMENTs under the control of FORMAT, as printf(1) does, with the formatting "
    "done by libwchar.  FORMAT and the ARGUMENTs are UTF-8; bytes that do not form UTF-8, typed "
    "or made by escapes, print as U+FFFD.  \"--\" before FORMAT lets it begin with \"-\".",
};

// In these raw strings a ) right before a " would end the text early. The é example works because
// printer::pass() gathers neighbouring bytes before they are decoded; a directive between the two
// escapes would leave two ill-formed halves.
inline constexpr entry escapes[] = {
    {R"(\n \t \\ \a \b \e \f \r \v \")", R"(as in C (\e is ESC))"},
    {R"(\NNN)",
     R"(the byte of octal value NNN (one to three digits; in a %b argument also \0NNN))"},
    {R"(\xHH)", R"(the byte HH (one or two hex digits): \xc3\xa9 makes "é")"},
    {R"(\uHHHH)", "the character U+HHHH"},
    {R"(\UHHHHHHHH)", "the character U+HHHHHHHH"},
    {R"(\c)", "no further output"},
};

// Being a paragraph, the form prints above the table of its parts.
inline constexpr std::string_view directive_form[] = {
    "%[flags][width][.precision][size]conversion",
};

// Keep the conversions in step with printer::convert(): the parser does not know b, which is
// replayed there as s, while n parses but is refused and so is not listed.
inline constexpr entry directive_parts[] = {
    {"flags", "- 0 + space #"},
    {"width, precision", "digits, or * for an argument"},
    {"sizes", "hh h l ll L"},
    {"conversions", "d i o u x X p e E f F g G c s b %"},
};

// printer::run() stops reusing FORMAT when a pass takes no argument: %d with 1 2 3 makes three
// passes, while a FORMAT without directives prints once however many arguments follow.
inline constexpr std::string_view directives[] = {
    "Integers are read in decimal, as 0x hex, as 0 octal, or as 'c (the value of the character "
    "c).  Without a size they are 64-bit; hh, h, l and ll give the C types int, short, long and "
    "long long.  Floating values are doubles, read as strtod reads them (inf and nan included); "
    "L passes a long double.",
    "%s prints the argument's characters; width and precision count 16-bit units, one for each "
    "character up to U+FFFF and two beyond.  %b is %s with the argument's escapes expanded.  %c "
    "prints the argument's first character up to U+FFFF (%lc the same; %s prints any), and a "
    "NUL byte for an empty or missing argument; %ls is %s.  %n is refused.  %#s takes the low 8 "
    "bits of the first character as the length of the text after it.",
    "A missing argument counts as 0 or empty; surplus arguments reuse FORMAT.  A directive that "
    "is invalid, or whose value the library refuses, prints with the rest of FORMAT as it "
    "stands, and the run ends there.",
};

// Every difference from coreutils printf that a run shows, each with a case.
inline constexpr std::string_view differences[] = {
    "Floating values are doubles, not long doubles: %.20f of 0.1 is 0.10000000000000000555, "
    "1e400 is inf (with an error) and 1e-400 is 0.",
    "Floating values print from 32 significant digits, rounded half to even; every digit past "
    "the 32nd prints as 0: %f of 1e308 is 10000000000000000109790636294405 and 277 zeros, then "
    ".000000.",
    "NaN prints as NaN, with no sign, for every conversion (coreutils: nan, -nan, NAN).",
    "Infinity and NaN take no + or space, and the 0 flag fills them with zeros: %+f of inf is "
    "inf, %06f of -inf is -00inf.",
    "%a and %A are refused: there are no hexadecimal floating values.",
    "%+.0d and % .0d of 0 print nothing, padded to the width if one is given (coreutils: + and "
    "a space).",
    "%#x and %#X of 0 print 0x0 and 0X0 (coreutils: 0).",
    "%p is accepted: 0x and at least 8 hexadecimal digits of the argument's number, %p of 4660 "
    "is 0x00001234 (coreutils refuses %p).",
    "The 0 flag zero-fills %s, %b and %c too, after a leading sign of the text, and the run "
    "exits 0: %05s of ab is 000ab, %05s of -ab is -00ab (coreutils refuses them).",
    "The limit of 509: a width above 509 (%600d, or 510 through *), an integer precision that "
    "makes more than 509 characters (%.508d, %.1000d), a floating precision above 509 (%.600f) "
    "and a floating text of more than 511 characters (%.300f of 1e300) are refused.",
    "Widths and precisions count 16-bit units, not bytes: %5s of é pads with four spaces, "
    "%.1s of éa is é.",
    "%c prints the argument's first character, not its first byte; a character beyond U+FFFF "
    "is an error there and prints as nothing (%s prints it).",
    "A size written in FORMAT keeps its C meaning and range: %hd of 70000 is 32767 with an "
    "error, %hhu of -1 is 4294967295 (hh converts the whole int), l is the platform's long; a "
    "size the conversion does not take is refused: %hs, %lls, %hhc, %hf (coreutils ignores "
    "sizes).",
    "%b takes flags, a width and a precision as %s does, and within a field a \\0 of its "
    "argument ends the text (coreutils refuses them).",
    "%#s reads a length prefix (coreutils refuses %#s).",
    "%q, %zd, %jd, %td, %'d and %1$s are refused.",
    "A refused directive prints, with the rest of FORMAT, as it stands, and the run ends there "
    "with status 1: a%yb prints a%yb, 50% prints 50% (coreutils prints nothing from the "
    "directive on).",
    "Bytes that do not form UTF-8, in FORMAT, in an escape or in an argument, print as U+FFFD "
    "(coreutils passes them through).",
};

// The status comes from printer's failed_, which fail() sets. Text after a character constant only
// warns, so 'ab for %d prints 97 and leaves the status 0. A bad escape in a %b argument makes it
// 1, but the run goes on.
inline constexpr std::string_view exit_status[] = {
    "0, or 1 after a refused directive, a bad escape in FORMAT, a bad argument or a write "
    "error.  A bad argument is named on standard error and counts as what could be read of it "
    "(0 when nothing could), and the run goes on.",
};

// The order here is the order on the page. The directives take two sections because their long
// paragraphs follow the table, and within one section paragraphs come before entries; the empty
// heading lets the second read on from the first.
inline constexpr section sections[] = {
    {"", "DESCRIPTION", description, {}, {}},
    {"Escapes in FORMAT and in a %b argument", "ESCAPES", {}, escapes, {}},
    {"Directives", "DIRECTIVES", directive_form, directive_parts, {}},
    {"", "", directives, {}, {}},
    {"Where it differs from coreutils printf",
     "DIFFERENCES FROM COREUTILS PRINTF",
     {},
     {},
     differences},
    {"Exit status", "EXIT STATUS", exit_status, {}, {}},
};

// The text of --help: the usage lines, then every section laid out for a
// terminal of 80 columns.
std::string text();

} // namespace zq_printf::help
