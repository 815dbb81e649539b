// SPDX-License-Identifier: MIT
// The manual pages made from docs/reference.md and zq-printf's help: every
// function of the header has its page, and each page says what the function
// is, does, returns, and how it differs from the C function of its name.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "help.hpp"

namespace {

// Reads a whole file as bytes. A file that can't be opened gives an empty string rather than an
// error, so the tests check for emptiness or search for text that must be there.
std::string read(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string page(const std::string &name) {
    return read(LIBWCHAR_MAN_DIR "/" + name);
}

// The functions the header declares, in its order.
std::vector<std::string> declared() {
    const std::string header = read(LIBWCHAR_HEADER);
    // Neither ';' nor '(' may come between ZQ_API and the name, which keeps a match inside one
    // declaration. A name with a digit or a second underscore would not match and would show up as
    // a wrong count.
    const std::regex declaration(R"(ZQ_API[^;(]*\b(zq_[a-z]+)\s*\()");
    std::vector<std::string> names;
    for (std::sregex_iterator m(header.begin(), header.end(), declaration), end; m != end; ++m)
        names.push_back((*m)[1]);
    return names;
}

// The source of one part (.SH) of a page, without its heading.
std::string part(const std::string &text, const std::string &heading) {
    // The mark includes the quotes and the newline, so a heading must match in full. In `.SH
    // "NAME"`, newline, `ab`, newline, `.SH "SYNOPSIS"` the mark is 11 long and the next heading's
    // newline is at 13, which leaves 2 characters: `ab`. A missing heading gives "", and the last
    // part runs to the end of the text.
    const std::string mark = ".SH \"" + heading + "\"\n";
    const size_t from = text.find(mark);
    if (from == std::string::npos) return "";
    const size_t to = text.find("\n.SH ", from + mark.size());
    return text.substr(from + mark.size(), to == std::string::npos ? to : to - from - mark.size());
}

// The words of troff source: no requests, escapes made characters again.
std::string words(const std::string &source) {
    // Source lines are joined with a space, so a phrase that the page breaks across two lines is
    // still found by a search.
    std::string out;
    std::istringstream lines(source);
    for (std::string line; std::getline(lines, line);) {
        if (line.empty() || line[0] == '.') continue;
        for (size_t i = 0; i < line.size(); i++) {
            if (line[i] != '\\' || i + 1 == line.size()) {
                out += line[i];
                continue;
            }
            const char e = line[++i];
            // `\-` gives a plain hyphen, while `\&` has no width and adds nothing.
            if (e == '-' || e == '&') {
                if (e == '-') out += '-';
            } else if (e == 'e') {
                out += '\\';
            } else if (e == ' ') {
                out += ' ';
            } else if (e == 'f') {
                i++; // a font: one letter
            } else if (e == '[' && line.compare(i, 2, "[u") == 0) {
                const size_t close = line.find(']', i);
                const unsigned long code =
                    std::stoul(line.substr(i + 2, close - i - 2), nullptr, 16);
                // The code point is written as UTF-8, two bytes below 0x800 and three from there
                // on: 0xE9 becomes C3 A9, and 0x2014 becomes E2 80 94.
                if (code < 0x800) {
                    out += static_cast<char>(0xC0 | code >> 6);
                } else {
                    out += static_cast<char>(0xE0 | code >> 12);
                    out += static_cast<char>(0x80 | (code >> 6 & 0x3F));
                }
                out += static_cast<char>(0x80 | (code & 0x3F));
                i = close;
            } else {
                // An escape not handled above stays as written, so a comparison with plain text
                // fails visibly.
                out += '\\';
                out += e;
            }
        }
        out += ' ';
    }
    return out;
}

TEST(ManPages, EveryFunctionHasItsPage) {
    const std::vector<std::string> names = declared();
    // Must stop the test here: with an empty list the loop below would pass without checking a
    // page. The number changes with the header's functions.
    ASSERT_EQ(names.size(), 30u);
    const std::set<std::string> distinct(names.begin(), names.end());
    EXPECT_EQ(distinct.size(), 30u);
    for (const std::string &name : names) {
        SCOPED_TRACE(name);
        const std::string text = page("man3/" + name + ".3");
        ASSERT_FALSE(text.empty()) << "no page man3/" << name << ".3";
        EXPECT_NE(text.find(".SH \"NAME\"\n" + name + " \\- "), std::string::npos) << text;
        EXPECT_NE(part(text, "SYNOPSIS").find("\\fB" + name + "\\fP("), std::string::npos);
        // Described: the reference's paragraph on it, its name in bold.
        EXPECT_NE(part(text, "DESCRIPTION").find("\\fB" + name + "\\fR"), std::string::npos);
        // Searched in the plain words, since font escapes or a line break may stand between the
        // name and "returns".
        EXPECT_NE(words(part(text, "RETURN VALUE")).find(name + " returns "), std::string::npos);
        // A missing part gives no words at all, so the minimum length also proves that the heading
        // exists.
        EXPECT_GT(words(part(text, "DIFFERENCES FROM THE C FUNCTION")).size(), 20u);
    }
}

TEST(ManPages, OverviewListsEveryFunction) {
    const std::string text = page("man7/libwchar.7");
    const std::string functions = part(text, "FUNCTIONS");
    // Searched in the raw source, because words() drops lines that start with a dot.
    for (const std::string &name : declared())
        EXPECT_NE(functions.find(".BR " + name + " (3)\n"), std::string::npos) << name;
    for (const char *heading : {"CONVENTIONS", "GUARANTEES",
                                "DIFFERENCES FROM THE STANDARD FUNCTIONS", "PORTING FROM WINDOWS"})
        EXPECT_GT(words(part(text, heading)).size(), 200u) << heading;
}

TEST(ManPages, ToolPageSaysEveryDifference) {
    const std::string text = page("man1/zq-printf.1");
    ASSERT_FALSE(text.empty());
    const std::string differences = words(part(text, "DIFFERENCES FROM COREUTILS PRINTF"));
    for (const std::string_view d : zq_printf::help::differences)
        EXPECT_NE(differences.find(d), std::string::npos) << d << "\nin\n" << differences;
    const std::string synopsis = words(part(text, "SYNOPSIS"));
    for (const std::string_view u : zq_printf::help::usage)
        EXPECT_NE(synopsis.find(u), std::string::npos) << u;
}

} // namespace
