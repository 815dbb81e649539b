// SPDX-License-Identifier: MIT
/* The host's own library named wchar, beside libwchar's. */
int host_wchar_answer(void) { return 42; }
