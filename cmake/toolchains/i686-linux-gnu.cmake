# SPDX-License-Identifier: MIT
# Cross build for i686-linux-gnu.  An x86-64 kernel runs its programs as they
# are, with the host's 32-bit C and C++ runtime (libc6-i386, lib32stdc++6),
# and so does this build: qemu-i386 loses the x87 registers of a program that
# a signal handler interrupts, which would fail the signal tests for the
# emulator's fault.  Elsewhere the programs run under qemu-i386.  The
# emulator is then plain `env`, so that every place that starts a built
# program works as in the other cross builds.
set(LIBWCHAR_TRIPLE i686-linux-gnu)
set(LIBWCHAR_PROCESSOR i686)
set(LIBWCHAR_QEMU qemu-i386)
execute_process(COMMAND /lib/ld-linux.so.2 --version RESULT_VARIABLE native
                OUTPUT_QUIET ERROR_QUIET)
if(native EQUAL 0)
  set(LIBWCHAR_QEMU "")
  set(CMAKE_CROSSCOMPILING_EMULATOR env)
endif()
include(${CMAKE_CURRENT_LIST_DIR}/cross-linux.cmake)
