# SPDX-License-Identifier: MIT
# Cross build for aarch64-linux-gnu, run under qemu-aarch64.
set(LIBWCHAR_TRIPLE aarch64-linux-gnu)
set(LIBWCHAR_PROCESSOR aarch64)
set(LIBWCHAR_QEMU qemu-aarch64)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
