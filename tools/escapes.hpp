// SPDX-License-Identifier: MIT
// Backslash escapes, as printf(1) reads them in FORMAT and in a %b argument.
#pragma once

#include <string>
#include <string_view>

namespace zq_printf {

// FORMAT takes \NNN as one to three octal digits; a %b argument takes \0NNN,
// a 0 and up to three more, as well.
enum class escape_context { format, argument };

struct escape_result {
    size_t next = 0;             // the position after the escape
    bool stop = false;           // \c: no further output at all
    const char *error = nullptr; // what is wrong with a malformed escape
};

// Expands the escape whose backslash is at s[pos], appending the bytes it
// stands for to out (\u and \U as UTF-8).  A malformed escape appends nothing
// and says why; its backslash is at s[pos] still.
escape_result expand_escape(std::string_view s, size_t pos, escape_context context,
                            std::string &out);

} // namespace zq_printf
