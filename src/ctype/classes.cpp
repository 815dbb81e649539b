// SPDX-License-Identifier: MIT
// Character classes and case maps; every value above 127 has no class and
// no other case.
#include <libwchar.h>

#include "ctype/ctype_tables.hpp"

using namespace zq;

static int has_class(zq_wint c, class_bit bit) {
    return c > 127 ? 0 : __wctype_mapC[c] & bit;
}

int zq_iswdigit(zq_wint c) {
    return has_class(c, class_digit);
}
int zq_iswalpha(zq_wint c) {
    return has_class(c, class_alpha);
}
int zq_iswspace(zq_wint c) {
    return has_class(c, class_space);
}
int zq_iswupper(zq_wint c) {
    return has_class(c, class_upper);
}

zq_wint zq_towlower(zq_wint c) {
    return c > 127 ? c : __wlower_mapC[c];
}
zq_wint zq_towupper(zq_wint c) {
    return c > 127 ? c : __wupper_mapC[c];
}
