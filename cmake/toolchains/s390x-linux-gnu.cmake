# SPDX-License-Identifier: MIT
# Cross build for s390x-linux-gnu, run under qemu-s390x.
set(LIBWCHAR_TRIPLE s390x-linux-gnu)
set(LIBWCHAR_PROCESSOR s390x)
set(LIBWCHAR_QEMU qemu-s390x)
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
