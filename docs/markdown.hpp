// SPDX-License-Identifier: MIT
// The pieces of Markdown that the programs reading docs/reference.md share
// (the man page generator and the examples' extractor), so that both split a
// line the same way.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace markdown {

inline bool starts(std::string_view s, std::string_view prefix) {
    return s.substr(0, prefix.size()) == prefix;
}

// The text without the spaces and tabs around it.
inline std::string trim(std::string_view s) {
    const size_t first = s.find_first_not_of(" \t");
    if (first == std::string_view::npos) return "";
    return std::string(s.substr(first, s.find_last_not_of(" \t") - first + 1));
}

// The cells of a table row, each trimmed; "\|" is a '|' inside a cell.
inline std::vector<std::string> cells(std::string_view row) {
    std::vector<std::string> out;
    std::string cell;
    const std::string body = trim(row);
    for (size_t i = 1; i < body.size(); i++) {
        if (body[i] == '\\' && i + 1 < body.size() && body[i + 1] == '|') {
            cell += '|';
            i++;
        } else if (body[i] == '|') {
            out.push_back(trim(cell));
            cell.clear();
        } else {
            cell += body[i];
        }
    }
    return out;
}

} // namespace markdown
