// SPDX-License-Identifier: MIT
/* Prints the version the public header declares, as MAJOR.MINOR.PATCH. */
#include <stdio.h>

#include <libwchar.h>

int main(void) {
    printf("%d.%d.%d\n", LIBWCHAR_VERSION_MAJOR, LIBWCHAR_VERSION_MINOR, LIBWCHAR_VERSION_PATCH);
    return 0;
}
