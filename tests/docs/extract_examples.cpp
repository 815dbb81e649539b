// SPDX-License-Identifier: MIT
// Turns the examples of docs/reference.md into C++ for reference_examples_test.cpp,
// so that every example the reference shows is compiled and run as it stands.
//
//   extract_examples <reference.md> <output.inc>
//
// What it takes from the reference:
// - ```c blocks: declarations `type zq_name(parameters);` and typedefs, checked
//   against the header;
// - ```c example blocks: statements, in order, as one test; a statement followed by
//   `// -> value` is checked to give that value;
// - tables headed | Format | Arguments | Output |, | Format | Arguments | LP64 |
//   ILP32 | (the output for each data model) and
//   | Capacity | Format | Arguments | Buffer | Result |: one zq_swprintf call a row;
// - ```cmake blocks: snippets that a consumer project of the tests must contain.
// Every failure names the line of the reference, through #line.
#include <cstdio>
#include <fstream>
#include <iostream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "markdown.hpp"

namespace {

using markdown::cells;
using markdown::trim;

std::string reference_name = "docs/reference.md";
int errors = 0;

void complain(int line, const std::string &what) {
    std::cerr << reference_name << ":" << line << ": " << what << "\n";
    errors++;
}

std::string line_mark(int line) {
    return "#line " + std::to_string(line) + " \"" + reference_name + "\"\n";
}

// A cell is empty, a dash, or one code span; the code is returned.
bool code_of(const std::string &cell, std::string &code) {
    if (cell.empty() || cell == "-" || cell == "\xe2\x80\x94") {
        code.clear();
        return true;
    }
    if (cell.size() < 2 || cell.front() != '`' || cell.back() != '`') return false;
    code = cell.substr(1, cell.size() - 2);
    return code.find('`') == std::string::npos;
}

bool is_string_literal(const std::string &s) {
    return s.size() >= 2 && s.front() == '"' && s.back() == '"';
}

std::string wide(const std::string &literal) { return "u" + literal; }

struct Output {
    std::ostringstream body;
    int tests = 0, checks = 0;
    std::vector<std::string> functions;
    std::vector<std::string> cmake_snippets;
};

// A declaration of the header, or one of its typedefs; a trailing comment is
// the reader's.
void declaration(Output &out, int line, std::string text) {
    static const std::regex shape(R"(^(.*[\s*])(zq_\w+)\((.*)\);$)");
    static const std::regex type(R"(^typedef (.+) (zq_\w+);$)");
    const auto comment = text.find("/*");
    if (comment != std::string::npos) text = trim(text.substr(0, comment));
    std::smatch m;
    if (std::regex_match(text, m, type)) {
        out.body << line_mark(line) << "static_assert(std::is_same_v<" << m[2] << ", " << m[1]
                 << ">, \"" << m[2] << " is the type the reference shows\");\n";
        return;
    }
    if (!std::regex_match(text, m, shape)) {
        complain(line, "not a declaration: " + text);
        return;
    }
    const std::string name = m[2];
    out.body << line_mark(line) << "static_assert(std::is_same_v<decltype(" << name << "), "
             << trim(m[1].str()) << "(" << m[3] << ")>, \"" << name
             << " is declared in the header as the reference shows it\");\n";
    out.functions.push_back(name);
}

void example_statement(Output &out, int line, const std::string &text) {
    const auto arrow = text.find("// ->");
    out.body << line_mark(line);
    if (arrow == std::string::npos) {
        out.body << "    " << text << "\n";
        return;
    }
    std::string code = trim(text.substr(0, arrow));
    std::string want = trim(text.substr(arrow + 5));
    if (!code.empty() && code.back() == ';') code.pop_back();
    if (code.empty() || want.empty()) {
        complain(line, "an example needs code before and a value after '// ->'");
        return;
    }
    if (want == "NULL") want = "nullptr";
    out.body << "    EXAMPLE(check_value(" << code << ", " << want << "));\n";
    out.checks++;
}

enum class Table { none, format, data_model, bounded };

void table_row(Output &out, Table kind, int line, const std::string &row) {
    const auto c = cells(row);
    const size_t want_cells = kind == Table::format ? 3 : kind == Table::data_model ? 4 : 5;
    std::vector<std::string> code(c.size());
    bool ok = c.size() == want_cells;
    for (size_t i = 0; ok && i < c.size(); i++) ok = code_of(c[i], code[i]);
    if (!ok) {
        complain(line,
                 "a row needs " + std::to_string(want_cells) + " cells of one code span each");
        return;
    }
    out.body << line_mark(line);
    if (kind == Table::format) {
        const std::string &format = code[0], &arguments = code[1], &output = code[2];
        if (!is_string_literal(format) || !is_string_literal(output)) {
            complain(line, "format and output must be string literals");
            return;
        }
        out.body << "    EXAMPLE(expect_format(" << wide(format) << ", WANT(" << wide(output) << ")"
                 << (arguments.empty() ? "" : ", " + arguments) << "));\n";
    } else if (kind == Table::data_model) {
        const std::string &format = code[0], &arguments = code[1], &lp64 = code[2],
                          &ilp32 = code[3];
        if (!is_string_literal(format) || !is_string_literal(lp64) || !is_string_literal(ilp32)) {
            complain(line, "format and outputs must be string literals");
            return;
        }
        out.body << "    EXAMPLE(expect_format(" << wide(format) << ", lp64 ? WANT(" << wide(lp64)
                 << ") : WANT(" << wide(ilp32) << ")" << (arguments.empty() ? "" : ", " + arguments)
                 << "));\n";
    } else {
        const std::string &capacity = code[0], &format = code[1], &arguments = code[2],
                          &buffer = code[3], &result = code[4];
        if (!is_string_literal(format) || (!buffer.empty() && !is_string_literal(buffer)) ||
            capacity.empty() || result.empty()) {
            complain(line, "capacity, format, buffer and result are needed");
            return;
        }
        out.body << "    EXAMPLE(expect_bounded(" << capacity << ", " << wide(format) << ", "
                 << (buffer.empty() ? std::string("nothing_stored") : "WANT(" + wide(buffer) + ")")
                 << ", " << result << (arguments.empty() ? "" : ", " + arguments) << "));\n";
    }
    out.checks++;
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 3) {
        std::cerr << "usage: extract_examples <reference.md> <output.inc>\n";
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::cerr << "cannot read " << argv[1] << "\n";
        return 2;
    }

    Output out;
    enum class Block { none, declarations, example, cmake, other } block = Block::none;
    Table table = Table::none;
    std::string snippet;
    std::string text;
    for (int line = 1; std::getline(in, text); line++) {
        const std::string t = trim(text);
        if (block != Block::none) {
            if (t.rfind("```", 0) == 0) {
                if (block == Block::example) out.body << "}\n\n";
                if (block == Block::cmake) out.cmake_snippets.push_back(snippet);
                block = Block::none;
            } else if (block == Block::declarations) {
                if (!t.empty() && t.rfind("/*", 0) != 0 && t.rfind("//", 0) != 0)
                    declaration(out, line, t);
            } else if (block == Block::example) {
                if (!t.empty()) example_statement(out, line, text);
            } else if (block == Block::cmake) {
                snippet += text + "\n";
            }
            continue;
        }
        if (t.rfind("```", 0) == 0) {
            const std::string info = trim(t.substr(3));
            table = Table::none;
            if (info == "c") {
                block = Block::declarations;
            } else if (info == "c example") {
                block = Block::example;
                out.body << "TEST(ReferenceExample, Line" << line << ") {\n";
                out.tests++;
            } else if (info == "cmake") {
                block = Block::cmake;
                snippet.clear();
            } else if (info.rfind("c", 0) == 0 && info != "cmake") {
                complain(line, "unknown kind of C block: " + info);
                block = Block::other;
            } else {
                block = Block::other;
            }
            continue;
        }
        if (t.rfind("|", 0) == 0) {
            if (table == Table::none) {
                const auto header = cells(t);
                Table kind = Table::none;
                if (header == std::vector<std::string>{"Format", "Arguments", "Output"})
                    kind = Table::format;
                if (header == std::vector<std::string>{"Format", "Arguments", "LP64", "ILP32"})
                    kind = Table::data_model;
                if (header ==
                    std::vector<std::string>{"Capacity", "Format", "Arguments", "Buffer", "Result"})
                    kind = Table::bounded;
                if (kind != Table::none) {
                    table = kind;
                    out.body << "TEST(ReferenceFormat, Line" << line << ") {\n";
                    out.tests++;
                }
            } else if (t.find("---") == std::string::npos) {
                table_row(out, table, line, t);
            }
            continue;
        }
        if (table != Table::none) out.body << "}\n\n";
        table = Table::none;
    }
    if (table != Table::none) out.body << "}\n\n";
    if (block != Block::none) complain(0, "a code block is not closed");
    if (out.checks == 0 || out.functions.empty()) complain(0, "no examples or declarations found");
    if (errors) return 1;

    std::ofstream result(argv[2]);
    result << "// Generated from " << reference_name << " by extract_examples; do not edit.\n\n"
           << out.body.str() << "#line " << 1 << " \"reference_examples.inc\"\n"
           << "constexpr std::array<std::string_view, " << out.functions.size()
           << "> documented_functions = {\n";
    for (const auto &f : out.functions) result << "    \"" << f << "\",\n";
    result << "};\n\nconstexpr std::array<std::string_view, " << out.cmake_snippets.size()
           << "> cmake_snippets = {\n";
    for (const auto &s : out.cmake_snippets) result << "    R\"snippet(" << s << ")snippet\",\n";
    result << "};\n";
    if (!result) {
        std::cerr << "cannot write " << argv[2] << "\n";
        return 2;
    }
    std::cout << "extract_examples: " << out.tests << " tests, " << out.checks << " checks, "
              << out.functions.size() << " declarations, " << out.cmake_snippets.size()
              << " CMake snippets\n";
    return 0;
}
