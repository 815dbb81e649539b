# SPDX-License-Identifier: MIT
# Shared body of the cross toolchains: Debian's <triple>-gcc, the target's
# own libraries under /usr/<triple>, and every built program run through
# qemu-user (CTest, test discovery, build-time tools and the tests that start
# programs of their own all go through CMAKE_CROSSCOMPILING_EMULATOR).
# The including file sets LIBWCHAR_TRIPLE, LIBWCHAR_PROCESSOR and
# LIBWCHAR_QEMU (empty when the host runs the target's programs itself).
set(CMAKE_SYSTEM_NAME Linux)
set(CMAKE_SYSTEM_PROCESSOR ${LIBWCHAR_PROCESSOR})

set(CMAKE_C_COMPILER ${LIBWCHAR_TRIPLE}-gcc)
set(CMAKE_CXX_COMPILER ${LIBWCHAR_TRIPLE}-g++)
# The platform's own binutils, for the artifact checks.
set(CMAKE_NM ${LIBWCHAR_TRIPLE}-nm CACHE FILEPATH "")
set(CMAKE_READELF ${LIBWCHAR_TRIPLE}-readelf CACHE FILEPATH "")
set(CMAKE_OBJDUMP ${LIBWCHAR_TRIPLE}-objdump CACHE FILEPATH "")
set(CMAKE_STRIP ${LIBWCHAR_TRIPLE}-strip CACHE FILEPATH "")

set(CMAKE_FIND_ROOT_PATH /usr/${LIBWCHAR_TRIPLE})
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)

# qemu looks a path up under its -L root first, then on the host.  The root
# holds the target's libraries and an empty loader cache: the host's cache
# would hand a guest loader the host's own 32-bit x86 libc where one is
# installed, a libc of another build that hangs its first pthread_create.
if(LIBWCHAR_QEMU)
  set(LIBWCHAR_QEMU_ROOT ${CMAKE_BINARY_DIR}/qemu-root)
  if(NOT EXISTS ${LIBWCHAR_QEMU_ROOT}/etc/ld.so.cache)
    file(MAKE_DIRECTORY ${LIBWCHAR_QEMU_ROOT}/etc)
    file(TOUCH ${LIBWCHAR_QEMU_ROOT}/etc/ld.so.cache)
    file(CREATE_LINK /usr/${LIBWCHAR_TRIPLE}/lib ${LIBWCHAR_QEMU_ROOT}/lib SYMBOLIC)
  endif()
  set(CMAKE_CROSSCOMPILING_EMULATOR ${LIBWCHAR_QEMU} -L ${LIBWCHAR_QEMU_ROOT})
endif()

# No GoogleTest is installed for the target: build it from the sources that
# libgtest-dev ships.
set(LIBWCHAR_GTEST_SOURCE /usr/src/googletest CACHE PATH "GoogleTest sources to build for the target")
