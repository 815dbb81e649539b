// SPDX-License-Identifier: MIT
// u16 text in a form a failure message can show.
#pragma once

#include <cstdio>
#include <string>
#include <string_view>

namespace zq::test {

// The units in double quotes: printable ASCII as itself, the rest (and the
// quote and the backslash) as \uXXXX.
inline std::string printable(std::u16string_view units) {
    std::string out = "\"";
    for (const char16_t u : units) {
        if (u >= 0x20 && u < 0x7F && u != '"' && u != '\\') {
            out += static_cast<char>(u);
        } else {
            char escape[8];
            std::snprintf(escape, sizeof escape, "\\u%04X", static_cast<unsigned>(u));
            out += escape;
        }
    }
    return out + "\"";
}

} // namespace zq::test
