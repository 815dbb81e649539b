# SPDX-License-Identifier: MIT
# Cross build for i686-linux-gnu, run under qemu-i386.
set(LIBWCHAR_TRIPLE i686-linux-gnu)
set(LIBWCHAR_PROCESSOR i686)
set(LIBWCHAR_QEMU qemu-i386)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
