// Searching strings for a unit or a string.
#include <libwchar.h>

#include "string/scan.hpp"

zq_wchar *zq::portable::wcschr(const zq_wchar *s, zq_wint c) {
    for (;; s++) {
        if (*s == c) return const_cast<zq_wchar *>(s);
        if (!*s) return nullptr;
    }
}

zq_wchar *zq::portable::wcsrchr(const zq_wchar *s, zq_wint c) {
    const zq_wchar *last = nullptr;
    for (;; s++) {
        if (*s == c) last = s;
        if (!*s) return const_cast<zq_wchar *>(last);
    }
}

#if ZQ_VECTOR
ZQ_RESOLVE(zq_wcschr, wcschr)
#else
zq_wchar *zq_wcschr(const zq_wchar *s, zq_wint c) {
    return zq::portable::wcschr(s, c);
}
#endif

#if ZQ_VECTOR
ZQ_RESOLVE(zq_wcsrchr, wcsrchr)
#else
zq_wchar *zq_wcsrchr(const zq_wchar *s, zq_wint c) {
    return zq::portable::wcsrchr(s, c);
}
#endif

zq_wchar *zq_wcsstr(const zq_wchar *haystack, const zq_wchar *needle) {
    if (!*needle) return const_cast<zq_wchar *>(haystack);
    for (; *haystack; haystack++) {
        size_t i = 0;
        while (needle[i] && haystack[i] == needle[i]) i++;
        if (!needle[i]) return const_cast<zq_wchar *>(haystack);
    }
    return nullptr;
}
