// SPDX-License-Identifier: MIT
// Makes the manual pages from the sources they document, so that those stay
// the one place each text is written:
//   man3/zq_*.3     one page for each function, from docs/reference.md: its
//                   synopsis and row of "The functions at a glance", and the
//                   text and examples of the section that describes it
//   man7/libwchar.7 the overview: the functions, the conventions, the
//                   guarantees and the porting notes of docs/reference.md
//   man1/zq-printf.1 from the help of zq-printf (tools/help.hpp)
//
//   make_man_pages <reference.md> <output directory> <version>
//
// The reference is read as the Markdown it is written in: headings,
// paragraphs, lists, tables and fenced code.  Anything the pages need that
// the reference lacks is an error, so a function cannot go undocumented.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "help.hpp"
#include "markdown.hpp"

namespace {

namespace fs = std::filesystem;
using markdown::cells;
using markdown::starts;
using markdown::trim;

// One block of the Markdown text.
struct Block {
    // A subheading has one item, as a paragraph does; code has its source lines as items,
    // untrimmed.
    enum Kind { subheading, paragraph, bullets, numbered, table, code } kind;
    std::vector<std::string> items; // paragraph: one; lists: the items; table: the rows
    std::string info;               // code: the fence's info string ("c example")
    bool indented = false;          // a paragraph or table inside a list item
};

// A level-2 section of the reference.
struct Section {
    // Empty for the text before the first level-2 heading, by which main passes over it.
    std::string title;
    std::vector<Block> blocks;
};

// One row of the glance table without its name cell. The texts are fragments with no full stop:
// function_page builds sentences around returns and unlike and adds the stop itself.
struct Glance {
    std::string does, returns, unlike;
};

// Being noreturn, it lets callers go on to use what they have just checked, such as an iterator,
// without a return. Pages written before the failure stay on disk.
[[noreturn]] void fail(const std::string &message) {
    std::fprintf(stderr, "make_man_pages: %s\n", message.c_str());
    std::exit(1);
}

// Counts spaces only, so a tab ends the indentation. A line of nothing but spaces is indented by
// its whole length.
size_t indent_of(const std::string &line) {
    const size_t a = line.find_first_not_of(' ');
    return a == std::string::npos ? line.size() : a;
}

// True for "12. text", where two digits are followed by ". ", and false for "1.5" or "3 items".
bool is_numbered(std::string_view t) {
    size_t i = 0;
    while (i < t.size() && t[i] >= '0' && t[i] <= '9') i++;
    return i > 0 && t.substr(i, 2) == ". ";
}

// Splits the reference into sections of blocks in one pass over its lines. The first line of a
// block chooses its kind, and the loop of that kind then takes the lines that belong to it. Inline
// marks stay in the text for inline_text to turn into troff later.
std::vector<Section> read_reference(const std::string &path) {
    std::ifstream in(path);
    if (!in) fail("cannot read " + path);
    std::vector<std::string> lines;
    for (std::string line; std::getline(in, line);) lines.push_back(line);

    std::vector<Section> sections(1); // the text before the first heading
    auto add = [&](Block b) { sections.back().blocks.push_back(std::move(b)); };
    bool in_list = false;
    for (size_t i = 0; i < lines.size();) {
        const std::string &line = lines[i];
        const std::string t = trim(line);
        if (t.empty()) {
            i++;
            continue;
        }
        // Headings are matched on the untrimmed line and so must start in the first column, while
        // fences, tables and lists are matched on the trimmed one, since they may stand inside a
        // list item.
        if (starts(line, "## ")) {
            sections.push_back({line.substr(3), {}});
            in_list = false;
            i++;
        } else if (starts(line, "### ")) {
            add({Block::subheading, {line.substr(4)}, "", false});
            in_list = false;
            i++;
        } else if (starts(t, "```")) {
            // The info string tells code blocks apart later: "c" is a synopsis, "c example" goes
            // under EXAMPLES, and other code stays where it is. The lines are taken raw, so a '#'
            // or '|' in code does not start a block.
            Block b{Block::code, {}, trim(t.substr(3)), false};
            for (i++; i < lines.size() && !starts(trim(lines[i]), "```"); i++)
                b.items.push_back(lines[i]);
            if (i == lines.size()) fail("a code block does not end");
            i++;
            add(b);
        } else if (starts(t, "<a id=") || starts(line, "# ")) {
            i++; // an anchor for the Markdown page alone, or its title
        } else if (t[0] == '|') {
            // The "|---" row is dropped, which leaves the header as items[0] and the data from
            // items[1] on; main and Page::table count on that.
            Block b{Block::table, {}, "", indent_of(line) > 0};
            for (; i < lines.size() && starts(trim(lines[i]), "|"); i++)
                if (trim(lines[i]).find("|---") != 0) b.items.push_back(lines[i]);
            add(b);
        } else if (starts(t, "- ") || is_numbered(t)) {
            const bool bulleted = starts(t, "- ");
            Block b{bulleted ? Block::bullets : Block::numbered, {}, "", false};
            // The first item's indentation sets the level of the list. Deeper lines are joined to
            // the item above them, nested bullets included. A blank line ends the block, so
            // numbered items must stand on consecutive lines to be counted on from one another.
            const size_t base = indent_of(line);
            for (; i < lines.size(); i++) {
                const std::string u = trim(lines[i]);
                if (u.empty() || starts(u, "|") || starts(u, "```")) break;
                const bool item =
                    indent_of(lines[i]) == base && (bulleted ? starts(u, "- ") : is_numbered(u));
                if (item)
                    b.items.push_back(u.substr(u.find(' ') + 1));
                else if (indent_of(lines[i]) > base)
                    b.items.back() += " " + u;
                else
                    break;
            }
            add(b);
            // Stays set across blank lines, code and tables, so that an indented paragraph after
            // them still counts as part of the list item. A heading or an unindented paragraph
            // clears it.
            in_list = true;
        } else {
            Block b{Block::paragraph, {""}, "", in_list && indent_of(line) > 0};
            for (; i < lines.size(); i++) {
                const std::string u = trim(lines[i]);
                if (u.empty() || starts(u, "|") || starts(u, "```") || starts(u, "- ") ||
                    starts(lines[i], "#"))
                    break;
                b.items[0] += (b.items[0].empty() ? "" : " ") + u;
            }
            if (!b.indented) in_list = false;
            add(b);
        }
    }
    return sections;
}

// --- troff ---------------------------------------------------------------

// One character of text as troff takes it: a backslash is \e, and a
// character beyond ASCII is named by its code point.
void put_char(std::string &out, std::string_view s, size_t &i) {
    // Unsigned, as bytes from 0x80 up would compare as negative where char is signed.
    const auto c = static_cast<unsigned char>(s[i]);
    if (c < 0x80) {
        if (c == '\\')
            out += "\\e";
        else
            out += static_cast<char>(c);
        i++;
        return;
    }
    // The lead byte gives the length, and the mask keeps its payload: 5, 4 or 3 bits for 2, 3 or 4
    // bytes. For C3 A9, 0xC3 & 0x1F is 3, and 3 << 6 | 0x29 is 0xE9, written \[u00E9]. A sequence
    // cut short by the end of s moves i past the end, so callers must loop on i < size, not on i
    // != size.
    const int length = c >= 0xF0 ? 4 : c >= 0xE0 ? 3 : 2;
    unsigned code = c & (0x3Fu >> (length - 1));
    for (int k = 1; k < length && i + static_cast<size_t>(k) < s.size(); k++)
        code = code << 6 | (static_cast<unsigned char>(s[i + static_cast<size_t>(k)]) & 0x3Fu);
    char name[16];
    std::snprintf(name, sizeof name, "\\[u%04X]", code);
    out += name;
    i += static_cast<size_t>(length);
}

// A line may not begin with a control character.
std::string guard(std::string line) {
    // \& prints nothing but takes the first place on the line, so ".5" becomes "\&.5" and is not
    // read as a request. Only the start is looked at, so this must be given one output line at a
    // time.
    if (!line.empty() && (line[0] == '.' || line[0] == '\'')) line.insert(0, "\\&");
    return line;
}

// Markdown's inline text as troff: **strong** and `code` in bold, links as
// their text.  A short span of code does not break at its spaces, so that a
// format keeps its form.
std::string inline_text(std::string_view s) {
    std::string out;
    bool bold = false;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '`') {
            size_t ticks = 0;
            while (i + ticks < s.size() && s[i + ticks] == '`') ticks++;
            // A span is closed by as many backticks as opened it. In `a``b` the pair in the middle
            // is skipped and the last backtick closes the span.
            const std::string fence(ticks, '`');
            size_t end = s.find(fence, i + ticks);
            while (end != std::string_view::npos && end + ticks < s.size() && s[end + ticks] == '`')
                end = s.find(fence, end + ticks + 1);
            if (end == std::string_view::npos) fail("a code span does not end: " + std::string(s));
            std::string_view code = s.substr(i + ticks, end - i - ticks);
            // One space inside each end belongs to the fence, as in Markdown, which lets code
            // begin or end with a backtick: `` `x` `` gives `x` with its backticks.
            if (code.size() >= 2 && code.front() == ' ' && code.back() == ' ')
                code = code.substr(1, code.size() - 2);
            // A long span may break at its spaces, as a call or a command can.
            const bool whole = code.size() <= 30 || code.find("  ") != std::string_view::npos;
            out += "\\fB";
            for (size_t k = 0; k < code.size();) {
                if (code[k] == ' ' && whole) {
                    out += "\\ ";
                    k++;
                } else if (code[k] == '-') {
                    // troff may set a bare '-' as a hyphen; \- is the minus sign, which can be
                    // copied from the page into a command.
                    out += "\\-";
                    k++;
                } else {
                    put_char(out, code, k);
                }
            }
            // Inside **strong** the text goes on in bold after the code, so the font is left for
            // the closing ** to reset.
            out += bold ? "" : "\\fR";
            i = end + ticks;
        } else if (s.substr(i, 2) == "**") {
            bold = !bold;
            out += bold ? "\\fB" : "\\fR";
            i += 2;
        } else if (s[i] == '[') {
            // Only the text of a link is kept, since its target means nothing on a manual page. A
            // '[' with no "](" and ')' after it, or with a backtick before the "](", is printed as
            // an ordinary character and scanning goes on behind it.
            const size_t close = s.find("](", i);
            const size_t end = close == std::string_view::npos ? close : s.find(')', close);
            if (end == std::string_view::npos ||
                s.substr(i + 1, close - i - 1).find('`') != std::string_view::npos) {
                out += '[';
                i++;
                continue;
            }
            out += inline_text(s.substr(i + 1, close - i - 1));
            i = end + 1;
        } else {
            put_char(out, s, i);
        }
    }
    if (bold) out += "\\fR";
    return guard(out);
}

// Makes one macro argument of a text with spaces. The text must hold no double quote of its own,
// which would end the argument early.
std::string quoted(std::string_view s) {
    std::string out(1, '"');
    out.append(s);
    out += '"';
    return out;
}

// One manual page, gathered in memory as troff source; nothing reaches the disk before write. The
// page functions also put raw troff straight into text, and must then do their own escaping.
struct Page {
    std::ostringstream text;

    Page(std::string_view name, std::string_view section, std::string_view version,
         std::string_view manual) {
        std::string title;
        for (char c : name) title += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        text << ".\\\" SPDX-License-Identifier: MIT\n"
             << ".\\\" Made by make_man_pages; edit its sources, not this page.\n"
             << ".TH " << title << " " << section << " \"\" "
             << quoted("libwchar " + std::string(version)) << " " << quoted(manual) << "\n"
             << ".nh\n"; // names and code are not to be hyphenated
    }

    // Puts h in as it stands, unlike subheading, so callers pass plain words without Markdown or
    // backslashes.
    void heading(std::string_view h) { text << ".SH " << quoted(h) << "\n"; }
    void subheading(std::string_view h) { text << ".SS " << quoted(inline_text(h)) << "\n"; }
    void paragraph(std::string_view p) { text << ".PP\n" << inline_text(p) << "\n"; }
    // Both texts must be troff already, and the tag a single line, because .TP takes just the next
    // input line as the tag.
    void term(std::string_view tag, std::string_view body) {
        text << ".TP\n" << tag << "\n" << body << "\n";
    }

    // Code does not go through inline_text, as its backticks, stars and brackets are meant
    // literally. Each line is guarded by itself, since .EX keeps the line breaks and any of them
    // may begin with a dot.
    void code(const std::vector<std::string> &lines) {
        text << ".PP\n.EX\n";
        for (const std::string &line : lines) {
            std::string out;
            for (size_t i = 0; i < line.size();) put_char(out, line, i);
            text << guard(out) << "\n";
        }
        text << ".EE\n";
    }

    // A table as a list of its rows: the first cell as the tag, the others
    // after it, each named by its column when there are more than one.
    void table(const Block &b) {
        // .PD 0 closes up the rows and .PD restores the usual spacing, which would otherwise stay
        // off for the rest of the page. .RS and .RE likewise have to come in pairs.
        text << ".PP\n" << (b.indented ? ".RS\n" : "") << ".PD 0\n";
        const std::vector<std::string> head = cells(b.items[0]);
        const size_t tags = 1;
        for (size_t r = 1; r < b.items.size(); r++) {
            const std::vector<std::string> row = cells(b.items[r]);
            std::string tag, body;
            // Cells beyond the header's columns are left out, as are empty ones. Under the header
            // Type, Size, Range the row int, 32, all becomes the tag "int" with "Size: 32; Range:
            // all"; with only two columns the body is the bare cell. A row with no body gets "-",
            // so that .TP still has text to set.
            for (size_t c = 0; c < row.size() && c < head.size(); c++) {
                if (row[c].empty()) continue;
                if (c < tags) {
                    tag += (tag.empty() ? "" : " ") + row[c];
                    continue;
                }
                if (!body.empty()) body += "; ";
                body += head.size() - tags > 1 ? head[c] + ": " + row[c] : row[c];
            }
            term(inline_text(tag), inline_text(body.empty() ? "-" : body));
        }
        text << ".PD\n" << (b.indented ? ".RE\n" : "");
    }

    void block(const Block &b) {
        switch (b.kind) {
        case Block::subheading: subheading(b.items[0]); break;
        case Block::paragraph:
            // .IP without a tag keeps the paragraph at the indentation of the list item it belongs
            // to, where .PP would go back to the margin.
            if (b.indented)
                text << ".IP\n" << inline_text(b.items[0]) << "\n";
            else
                paragraph(b.items[0]);
            break;
        case Block::bullets:
            for (const std::string &item : b.items)
                text << ".IP \\(bu 2\n" << inline_text(item) << "\n";
            break;
        case Block::numbered:
            // The items are numbered afresh from 1, since read_reference has cut off the numbers
            // of the source.
            for (size_t k = 0; k < b.items.size(); k++)
                text << ".IP " << k + 1 << ". 4\n" << inline_text(b.items[k]) << "\n";
            break;
        case Block::table: table(b); break;
        case Block::code: code(b.items); break;
        }
    }

    void write(const fs::path &path) const {
        fs::create_directories(path.parent_path());
        std::ofstream out(path, std::ios::binary);
        out << text.str();
        // Checked after the flush, when buffered data has been handed on; a file that could not be
        // opened shows up here too, as the stream has been in a failed state since.
        if (!out.flush()) fail("cannot write " + path.string());
    }
};

// The function names declared by a synopsis block, in their order, with
// each declaration.
std::vector<std::pair<std::string, std::string>> declarations(const Block &b) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string &line : b.items) {
        const size_t open = line.find('(');
        // Searching back from the parenthesis passes over a return type with the same prefix:
        // "zq_wchar *zq_wcschr(" gives zq_wcschr. Lines without a '(' or a name before it are
        // skipped, and only the matching line is kept, so a declaration has to stand on one line.
        const size_t name = line.rfind("zq_", open);
        if (open == std::string::npos || name == std::string::npos) continue;
        out.emplace_back(line.substr(name, open - name), line);
    }
    return out;
}

// A declaration in the synopsis: the function's name in bold.
std::string synopsis_line(const std::string &declaration, const std::string &name) {
    // The parenthesis keeps a longer name that starts the same from matching. The name must come
    // from this declaration, as it does in the pairs made by declarations.
    const size_t at = declaration.find(name + "(");
    std::string out;
    for (size_t i = 0; i < at;) put_char(out, declaration, i);
    out += "\\fB" + name + "\\fP";
    for (size_t i = at + name.size(); i < declaration.size();) put_char(out, declaration, i);
    return guard(out);
}

// Matched exactly against the "## " headings. These sections go to libwchar(7) and to no function
// page; a heading renamed only in the reference would give no error here, and its text would join
// the pages of the functions before it.
const std::set<std::string> overview_sections = {"Conventions",
                                                 "Differences from the standard functions",
                                                 "Porting from Windows", "Guarantees", "Embedding"};
constexpr std::string_view glance_title = "The functions at a glance";
constexpr std::string_view examples_note =
    "In the examples, `// -> value` shows the value of the expression before it. Where the "
    "value is a string, the units from the pointer on are compared with the string shown, its "
    "terminator included. Each example is compiled and run against the library by its tests.";

// --- the pages -------------------------------------------------------------

struct Family {
    // Pointers into main's list of sections, which must neither grow nor go away while families
    // are in use.
    std::vector<const Section *> sections; // the first holds the synopsis
    std::vector<std::pair<std::string, std::string>> functions;
};

// Writes the page of one function of a family. The members share the description and the examples;
// the name line, synopsis, return value and differences come from the function's own declaration
// and glance row.
void function_page(const Family &f, size_t which, const std::map<std::string, Glance> &glance,
                   std::string_view version, const fs::path &out) {
    const std::string &name = f.functions[which].first;
    const auto g = glance.find(name);
    if (g == glance.end()) fail(name + " has no row in \"" + std::string(glance_title) + "\"");
    Page p(name, "3", version, "libwchar manual");
    p.heading("NAME");
    // The "name \- text" form on one line is what whatis and apropos index.
    p.text << name << " \\- " << inline_text(g->second.does) << "\n";

    p.heading("SYNOPSIS");
    p.text << ".nf\n.B #include <libwchar.h>\n.PP\n"
           << synopsis_line(f.functions[which].second, f.functions[which].first) << "\n.fi\n"
           << ".PP\nLink with \\fB\\-lwchar\\fR.\n";

    p.heading("DESCRIPTION");
    // The shared text may speak of any member of the family, so all the declarations are shown
    // before it.
    if (f.functions.size() > 1) {
        std::string others;
        for (size_t k = 0; k < f.functions.size(); k++)
            if (k != which)
                others += (others.empty() ? "" : ", ") + ("\\fB" + f.functions[k].first + "\\fR");
        p.text << ".PP\nThis text describes " << name << " together with " << others << ":\n"
               << ".PP\n.nf\n";
        for (const auto &[other, declaration] : f.functions)
            p.text << synopsis_line(declaration, other) << "\n";
        p.text << ".fi\n";
    }
    std::vector<const Block *> examples;
    for (const Section *s : f.sections) {
        // The title of the first section is left out; those that follow, such as the format
        // language, keep theirs as subheadings.
        if (s != f.sections.front()) p.subheading(s->title);
        for (const Block &b : s->blocks) {
            if (b.kind == Block::code && b.info == "c") continue; // the synopsis
            if (b.kind == Block::code && b.info == "c example") {
                examples.push_back(&b);
                continue;
            }
            p.block(b);
        }
    }

    p.heading("RETURN VALUE");
    p.paragraph("**" + name + "** returns " + g->second.returns + ".");
    p.heading("DIFFERENCES FROM THE C FUNCTION");
    std::string unlike = g->second.unlike;
    // The cell becomes a sentence of its own, so an ASCII small letter at its start is raised. One
    // that begins with a code span is left alone, to keep a name as it is spelled.
    if (!unlike.empty() && unlike[0] >= 'a' && unlike[0] <= 'z')
        unlike[0] = static_cast<char>(unlike[0] - 32);
    p.paragraph(unlike + ".");
    if (!examples.empty()) {
        p.heading("EXAMPLES");
        p.paragraph(examples_note);
        for (const Block *b : examples) p.code(b->items);
    }
    p.heading("SEE ALSO");
    // Each entry can end in a comma because libwchar (7) always comes last.
    std::string also;
    for (size_t k = 0; k < f.functions.size(); k++)
        if (k != which) also += ".BR " + f.functions[k].first + " (3),\n";
    if (name.find("printf") != std::string::npos) also += ".BR zq-printf (1),\n";
    p.text << also << ".BR libwchar (7)\n";
    p.write(out / "man3" / (name + ".3"));
}

void overview_page(const std::vector<Section> &sections,
                   const std::vector<std::pair<std::string, std::string>> &order,
                   const std::map<std::string, Glance> &glance, std::string_view version,
                   const fs::path &out) {
    Page p("libwchar", "7", version, "libwchar manual");
    p.heading("NAME");
    p.text << "libwchar \\- wide-character string routines on 16-bit code units\n";
    p.heading("SYNOPSIS");
    p.text << ".nf\n.B #include <libwchar.h>\n.fi\n.PP\n"
           << "Link with \\fB\\-lwchar\\fR, or use \\fBpkg\\-config \\-\\-cflags \\-\\-libs "
              "libwchar\\fR, or CMake's \\fBfind_package(libwchar)\\fR.\n";
    // The title line and anchors leave no block, so block 0 is the first text under the title.
    // at() throws if the reference has none before its first section.
    p.heading("DESCRIPTION");
    // The first paragraph of the reference says what the library is.
    p.block(sections.front().blocks.at(0));
    p.heading("FUNCTIONS");
    p.text << ".PD 0\n";
    // at() finds each name because main makes the function pages first, and those stop the program
    // at a name without a row. The order of the two steps must stay so.
    for (const auto &[name, declaration] : order)
        p.text << ".TP 17\n.BR " << name << " (3)\n" << inline_text(glance.at(name).does) << "\n";
    p.text << ".PD\n";
    // The sections appear in the order of the reference, not in that of the set.
    for (const Section &s : sections) {
        if (!overview_sections.count(s.title)) continue;
        std::string title;
        for (char c : s.title) title += static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : c);
        p.heading(title);
        for (const Block &b : s.blocks) p.block(b);
    }
    p.heading("SEE ALSO");
    for (const auto &[name, declaration] : order) p.text << ".BR " << name << " (3),\n";
    p.text << ".BR zq-printf (1)\n";
    p.write(out / "man7" / "libwchar.7");
}

// Help text as troff: a '-' that begins a word is an option's or a
// number's, a minus sign; a hyphen within a word stays one.
std::string plain(std::string_view s) {
    // Help text is not Markdown, so stars and backticks pass through unchanged. "zq-printf --help"
    // becomes "zq-printf \-\-help": the first hyphen follows a letter, the others a space and a
    // '-'.
    std::string out;
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '-' && (i == 0 || s[i - 1] == ' ' || s[i - 1] == '-' || s[i - 1] == '"')) {
            out += "\\-";
            i++;
        } else {
            put_char(out, s, i);
        }
    }
    return guard(out);
}

void tool_page(std::string_view version, const fs::path &out) {
    namespace help = zq_printf::help;
    Page p("zq-printf", "1", version, "User Commands");
    p.heading("NAME");
    p.text << "zq-printf \\- " << plain(help::summary) << "\n";
    p.heading("SYNOPSIS");
    for (size_t i = 0; i < std::size(help::usage); i++)
        p.text << (i ? ".br\n" : "") << "\\fB" << plain(help::usage[i]) << "\\fR\n";
    for (const help::section &s : help::sections) {
        // A section without a manual heading carries on under the one before it.
        if (!s.manual.empty()) p.heading(s.manual);
        for (const std::string_view para : s.paragraphs) p.text << ".PP\n" << plain(para) << "\n";
        if (!s.entries.empty()) p.text << ".PD 0\n";
        for (const help::entry &e : s.entries)
            p.text << ".TP 15\n\\fB" << plain(e.term) << "\\fR\n" << plain(e.text) << "\n";
        if (!s.entries.empty()) p.text << ".PD\n";
        for (const std::string_view b : s.bullets) p.text << ".IP \\(bu 2\n" << plain(b) << "\n";
    }
    p.heading("SEE ALSO");
    p.text << ".BR printf (1),\n.BR zq_swprintf (3),\n.BR libwchar (7)\n";
    p.write(out / "man1" / "zq-printf.1");
}

} // namespace

int main(int argc, char **argv) {
    if (argc != 4) fail("usage: make_man_pages <reference.md> <output directory> <version>");
    const std::vector<Section> sections = read_reference(argv[1]);
    const fs::path out = argv[2];
    const std::string version = argv[3];

    std::map<std::string, Glance> glance;
    for (const Section &s : sections) {
        if (s.title != glance_title) continue;
        for (const Block &b : s.blocks) {
            if (b.kind != Block::table) continue;
            // Row 0 is the header. The backticks around a name are taken off, so that the key
            // equals the name declarations finds: `zq_wcslen` is filed as zq_wcslen. Of two rows
            // for one name the later one counts.
            for (size_t r = 1; r < b.items.size(); r++) {
                const std::vector<std::string> row = cells(b.items[r]);
                if (row.size() != 4)
                    fail("a row of \"" + std::string(glance_title) + "\" lacks a cell");
                std::string name = row[0];
                if (name.size() > 2 && name.front() == '`') name = name.substr(1, name.size() - 2);
                glance[name] = {row[1], row[2], row[3]};
            }
        }
    }

    // Each section with a synopsis begins a family; the sections without one
    // that follow it (the format language) belong to it.
    std::vector<Family> families;
    // The functions in the order of the reference, for the lists in libwchar(7); the glance map is
    // sorted by name and cannot give it.
    std::vector<std::pair<std::string, std::string>> order;
    for (const Section &s : sections) {
        if (s.title.empty() || s.title == glance_title || overview_sections.count(s.title))
            continue;
        const Block *synopsis = nullptr;
        // A section needs its declarations in one plain "c" block: the last one found is used
        // here, while function_page leaves all of them out of the text.
        for (const Block &b : s.blocks)
            if (b.kind == Block::code && b.info == "c") synopsis = &b;
        if (synopsis) {
            families.push_back({{&s}, declarations(*synopsis)});
            order.insert(order.end(), families.back().functions.begin(),
                         families.back().functions.end());
        } else if (!families.empty()) {
            families.back().sections.push_back(&s);
        }
    }
    // Catches a row without a declaration before any page is written; function_page catches the
    // opposite, a declaration without a row.
    for (const auto &[name, row] : glance) {
        bool declared = false;
        for (const auto &[n, d] : order) declared |= n == name;
        if (!declared) fail(name + " is at a glance but in no synopsis");
    }

    for (const Family &f : families)
        for (size_t k = 0; k < f.functions.size(); k++) function_page(f, k, glance, version, out);
    overview_page(sections, order, glance, version, out);
    tool_page(version, out);
    std::printf("make_man_pages: %zu function pages, libwchar(7), zq-printf(1)\n", order.size());
    return 0;
}
