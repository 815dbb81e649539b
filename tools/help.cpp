// SPDX-License-Identifier: MIT
#include "help.hpp"

#include <iterator>

namespace zq_printf::help {

namespace {

constexpr size_t columns = 79;
constexpr size_t term_column = 17; // where the text of an entry begins

// The display width of UTF-8 text: a column for each character.
size_t width(std::string_view s) {
    size_t n = 0;
    for (const char c : s) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    return n;
}

// Appends text filled to the columns, starting at column at and indenting
// each further line by indent.  Two spaces after a sentence stay two.
void fill(std::string &out, std::string_view text, size_t at, size_t indent) {
    size_t column = at;
    size_t gap = 0;
    for (size_t pos = 0; pos < text.size();) {
        const size_t end = std::min(text.find(' ', pos), text.size());
        const std::string_view word = text.substr(pos, end - pos);
        if (column > at && column + gap + width(word) > columns) {
            out += '\n';
            out.append(indent, ' ');
            column = indent;
        } else {
            out.append(gap, ' ');
            column += gap;
        }
        out += word;
        column += width(word);
        pos = end;
        gap = 0;
        while (pos < text.size() && text[pos] == ' ') pos++, gap++;
    }
    out += '\n';
}

} // namespace

std::string text() {
    std::string out = "Usage: ";
    out += usage[0];
    for (size_t i = 1; i < std::size(usage); i++) {
        out += "\n  or:  ";
        out += usage[i];
    }
    out += '\n';
    size_t indent = 0; // the text under a heading is indented
    for (const section &s : sections) {
        if (!s.heading.empty()) {
            out += '\n';
            out += s.heading;
            out += ":\n";
            indent = 2;
        }
        for (size_t i = 0; i < s.paragraphs.size(); i++) {
            if (i > 0 || s.heading.empty()) out += '\n';
            out.append(indent, ' ');
            fill(out, s.paragraphs[i], indent, indent);
        }
        for (const entry &e : s.entries) {
            out += "  ";
            out += e.term;
            const size_t at = 2 + width(e.term);
            if (at < term_column - 1) {
                out.append(term_column - at, ' ');
            } else {
                out += '\n';
                out.append(term_column, ' ');
            }
            fill(out, e.text, term_column, term_column);
        }
        for (const std::string_view b : s.bullets) {
            out += "  - ";
            fill(out, b, 4, 4);
        }
    }
    return out;
}

} // namespace zq_printf::help
