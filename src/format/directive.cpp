// SPDX-License-Identifier: MIT
// The directive parser over a call's argument list: the grammar itself is the
// installed constexpr one, which the C++ header's format checks also run.
#include "format/directive.hpp"

namespace zq {

const zq_wchar *parse_directive(const zq_wchar *p, argument_list &args, format_spec &fields) {
    const grammar::parse_result r =
        grammar::parse_directive(p, [&args] { return va_arg(args.list, int); }, fields);
    return r.judged == grammar::verdict::valid ? r.end : nullptr;
}

} // namespace zq
