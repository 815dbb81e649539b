// SPDX-License-Identifier: MIT
// A C++ host: reads UTF-8, formats with zq::format (its format checked when
// this file compiles), and prints the result as UTF-8.  Built without
// exceptions or RTTI, as a host may be.
#include <cstdio>
#include <string>

#include <libwchar.hpp>

int main() {
    const std::u16string name = zq::from_utf8("Gr\xC3\xBC\xC3\x9F" "e, \xE4\xB8\x96\xE7\x95\x8C");
    const auto text = zq::format(u"%ls: %d units, %.2f%% of %#x", name, static_cast<int>(name.size()), 12.5, 255u);
    if (!text) {
        std::fputs("cxx-host: the format was refused\n", stderr);
        return 1;
    }
    const std::string out = zq::to_utf8(*text) + "\n";
    return std::fwrite(out.data(), 1, out.size(), stdout) == out.size() ? 0 : 1;
}
