// placeholder until the floating conversions land
// Every floating directive is refused (printed literally) for now.
#include "format/floating.hpp"

namespace zq {

zq_wchar *format_floating(double, zq_wchar *, format_spec) {
    return nullptr;
}

} // namespace zq
