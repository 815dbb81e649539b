// SPDX-License-Identifier: MIT
/* libwchar: standard wide-character routines on 16-bit code units.
 *
 * Every unit is one character; strings end at the unit 0.  No function
 * allocates, keeps state, reads the locale or the environment; all are safe
 * on any thread.  The reference is docs/reference.md. */
#ifndef LIBWCHAR_H
#define LIBWCHAR_H

/* The library's version: the build takes its version, the shared library's
 * name and the CMake package's version from these three lines. */
#define LIBWCHAR_VERSION_MAJOR 1
#define LIBWCHAR_VERSION_MINOR 0
#define LIBWCHAR_VERSION_PATCH 0

#include <stdarg.h>
#include <stddef.h>
#include <stdint.h>

#ifdef __cplusplus
typedef char16_t zq_wchar;
#else
#include <uchar.h>
typedef char16_t zq_wchar;
#endif
typedef uint32_t zq_wint;

#if defined(LIBWCHAR_BUILD) && defined(__GNUC__)
#define ZQ_API __attribute__((visibility("default")))
#else
#define ZQ_API
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Length, copy and concatenation. */

/* Number of units before the terminator. */
ZQ_API size_t zq_wcslen(const zq_wchar *s);
/* Copies src and its terminator to dst; returns dst. */
ZQ_API zq_wchar *zq_wcscpy(zq_wchar *dst, const zq_wchar *src);
/* Writes exactly n units to dst (src, then zeros; no terminator if src is
 * n units or longer); returns dst. */
ZQ_API zq_wchar *zq_wcsncpy(zq_wchar *dst, const zq_wchar *src, size_t n);
/* Appends src to the string dst; returns dst. */
ZQ_API zq_wchar *zq_wcscat(zq_wchar *dst, const zq_wchar *src);
/* Appends at most n units of src to dst, always terminated; returns dst. */
ZQ_API zq_wchar *zq_wcsncat(zq_wchar *dst, const zq_wchar *src, size_t n);

/* Comparison and search. */

/* First differing unit of a minus that of b, or 0. */
ZQ_API int zq_wcscmp(const zq_wchar *a, const zq_wchar *b);
/* As zq_wcscmp over at most n units. */
ZQ_API int zq_wcsncmp(const zq_wchar *a, const zq_wchar *b, size_t n);
/* -1, 0 or 1, ignoring the case of A to Z. */
ZQ_API int zq_wcsicmp(const zq_wchar *a, const zq_wchar *b);
/* -1, 0 or 1 over at most n units, ignoring the case of A to Z. */
ZQ_API int zq_wcsnicmp(const zq_wchar *a, const zq_wchar *b, size_t n);
/* First unit equal to c (the terminator for c == 0), or null. */
ZQ_API zq_wchar *zq_wcschr(const zq_wchar *s, zq_wint c);
/* Last unit equal to c (the terminator for c == 0), or null. */
ZQ_API zq_wchar *zq_wcsrchr(const zq_wchar *s, zq_wint c);
/* First occurrence of needle in haystack (haystack for an empty needle),
 * or null. */
ZQ_API zq_wchar *zq_wcsstr(const zq_wchar *haystack, const zq_wchar *needle);

/* Tokenizer. */

/* Next token of s (or, for s null, of the string *save points into),
 * terminated in place; null when no token is left. */
ZQ_API zq_wchar *zq_wcstok(zq_wchar *s, const zq_wchar *delimiters, zq_wchar **save);

/* Blocks of n units, in which 0 is an ordinary unit. */

/* First of the n units equal to c, or null. */
ZQ_API zq_wchar *zq_wmemchr(const zq_wchar *s, zq_wint c, size_t n);
/* First differing unit of a minus that of b, or 0. */
ZQ_API int zq_wmemcmp(const zq_wchar *a, const zq_wchar *b, size_t n);
/* Stores the low 16 bits of c into n units; returns s. */
ZQ_API zq_wchar *zq_wmemset(zq_wchar *s, zq_wint c, size_t n);
/* Copies n units, the areas may overlap; returns dst. */
ZQ_API zq_wchar *zq_wmemmove(zq_wchar *dst, const zq_wchar *src, size_t n);
/* Copies n units, the areas must not overlap; returns dst. */
ZQ_API zq_wchar *zq_wmemcpy(zq_wchar *dst, const zq_wchar *src, size_t n);

/* Character classes and case, for the values 0 to 127 only. */

/* 8 for '0' to '9', else 0. */
ZQ_API int zq_iswdigit(zq_wint c);
/* 1 for 'A' to 'Z' and 'a' to 'z', else 0. */
ZQ_API int zq_iswalpha(zq_wint c);
/* 256 for tab, newline, vertical tab, form feed, return and space, else 0. */
ZQ_API int zq_iswspace(zq_wint c);
/* 512 for 'A' to 'Z', else 0. */
ZQ_API int zq_iswupper(zq_wint c);
/* The lower-case letter for 'A' to 'Z', else c unchanged. */
ZQ_API zq_wint zq_towlower(zq_wint c);
/* The upper-case letter for 'a' to 'z', else c unchanged. */
ZQ_API zq_wint zq_towupper(zq_wint c);

/* Number parsing. */

/* The integer at the start of s in base (0 or 2 to 36), clamped to 32 bits
 * with errno set to ERANGE; *end, if end is not null, receives the unit
 * after the number, or s when there is none. */
ZQ_API int32_t zq_wcstol(const zq_wchar *s, zq_wchar **end, int base);
/* zq_wcstol(s, NULL, 10). */
ZQ_API int32_t zq_wtoi(const zq_wchar *s);

/* Formatted output. */

/* Units stored, not counting the terminator, or -1 when the output did not
 * fit in n units (the buffer then holds its first n - 1 units and a 0). */
ZQ_API int zq_vswprintf(zq_wchar *buffer, size_t n, const zq_wchar *format, va_list args);
/* zq_vswprintf with the arguments given directly. */
ZQ_API int zq_swprintf(zq_wchar *buffer, size_t n, const zq_wchar *format, ...);

/* Multibyte conversion: one byte per character, zero-extended. */

/* 1, or 0 for the byte 0 or a null s; -1 when n is 0. */
ZQ_API int zq_mbtowc(zq_wchar *dst, const char *s, size_t n);
/* Units converted, not counting the terminator (stored when it fits); the
 * length of src when dst is null; (size_t)-1 when a store lands on a byte of
 * src not yet read or turns the byte just read into 0. */
ZQ_API size_t zq_mbstowcs(zq_wchar *dst, const char *src, size_t n);

#ifdef __cplusplus
}
#endif

#endif
