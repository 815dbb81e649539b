# SPDX-License-Identifier: MIT
# Read by cpack for each generator.
if(CPACK_GENERATOR STREQUAL "DEB")
  if(NOT CPACK_LIBWCHAR_DEBIAN_ARCH)
    message(FATAL_ERROR "The Debian packages need a build with Debian's layout: configure "
                        "with -DCMAKE_INSTALL_PREFIX=/usr on Debian (cmake --preset package)")
  endif()
  # Each package's synopsis is the first line of its own description.
  unset(CPACK_PACKAGE_DESCRIPTION_SUMMARY)
endif()
