# SPDX-License-Identifier: MIT
# The binary packages, made by CPack from the install rules:
#   cpack -G TGZ   one relocatable archive of everything installed
#   cpack -G DEB   in a build configured with CMAKE_INSTALL_PREFIX=/usr on
#                  Debian (cmake --workflow --preset package):
#     libwchar1     the shared library, with its shlibs and ldconfig trigger
#     libwchar-dev  the header, the libwchar.so link, the CMake package, the .pc
#     zq-printf     the tool
set(CPACK_PACKAGE_NAME libwchar)
set(CPACK_PACKAGE_VENDOR "The libwchar authors")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "${PROJECT_DESCRIPTION}")
set(CPACK_PACKAGE_CONTACT "${LIBWCHAR_PACKAGE_MAINTAINER}")
set(CPACK_RESOURCE_FILE_LICENSE ${PROJECT_SOURCE_DIR}/LICENSE)
set(CPACK_PACKAGE_FILE_NAME
    "libwchar-${PROJECT_VERSION}-${CMAKE_SYSTEM_NAME}-${CMAKE_SYSTEM_PROCESSOR}")
set(CPACK_STRIP_FILES ON)
set(CPACK_SOURCE_IGNORE_FILES "/[.]git/" "/build/" "/out/")

set(CPACK_GENERATOR TGZ)
# Read by cpack: refuses DEB where the build does not have Debian's layout.
set(CPACK_PROJECT_CONFIG_FILE ${PROJECT_SOURCE_DIR}/cmake/LibwcharPackageCheck.cmake)
set(CPACK_LIBWCHAR_DEBIAN_ARCH "${LIBWCHAR_DEBIAN_ARCH}")

set(libwchar_components runtime development)
if(TARGET libwchar_zq_printf)
  list(APPEND libwchar_components tool)
endif()
set(CPACK_COMPONENTS_ALL ${libwchar_components})

if(LIBWCHAR_DEBIAN_ARCH)
  list(APPEND CPACK_GENERATOR DEB)
  set(CPACK_DEB_COMPONENT_INSTALL ON)
  set(CPACK_DEBIAN_FILE_NAME DEB-DEFAULT)
  set(CPACK_DEBIAN_PACKAGE_VERSION ${PROJECT_VERSION})
  # The target's architecture, which a cross build does not share with dpkg's.
  set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${LIBWCHAR_DEBIAN_ARCH})
  set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
  set(version ${PROJECT_VERSION})
  string(CONCAT about
    "libwchar carries the standard wide-character string routines on\n"
    "16-bit code units, under the prefix zq_, with the same exact results\n"
    "on every platform: no locale, no allocation, no state.")

  set(CPACK_DEBIAN_RUNTIME_PACKAGE_NAME libwchar1)
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_SECTION libs)
  set(CPACK_DEBIAN_RUNTIME_DESCRIPTION
      "${PROJECT_DESCRIPTION}\n${about}\n.\nThis package holds the shared library.")
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS ON)
  set(CPACK_DEBIAN_PACKAGE_GENERATE_SHLIBS_POLICY ">=")
  # dpkg runs ldconfig once for all the packages that activate its trigger
  # (CPack's postinst and postrm call it as well).
  set(CPACK_DEBIAN_RUNTIME_PACKAGE_CONTROL_EXTRA ${PROJECT_SOURCE_DIR}/cmake/debian/triggers)

  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_NAME libwchar-dev)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_SECTION libdevel)
  set(CPACK_DEBIAN_DEVELOPMENT_PACKAGE_DEPENDS "libwchar1 (= ${version})")
  string(CONCAT CPACK_DEBIAN_DEVELOPMENT_DESCRIPTION
    "${PROJECT_DESCRIPTION} (development files)\n${about}\n.\n"
    "This package holds the header, the CMake package and the pkg-config file.")

  set(CPACK_DEBIAN_TOOL_PACKAGE_NAME zq-printf)
  set(CPACK_DEBIAN_TOOL_PACKAGE_SECTION utils)
  string(CONCAT CPACK_DEBIAN_TOOL_DESCRIPTION
    "printf(1) with the formatting of libwchar\n"
    "zq-printf formats its arguments as printf(1) does, with the formatting\n"
    "done by libwchar's zq_swprintf, and prints the result as UTF-8.")

  if(NOT CMAKE_CROSSCOMPILING)
    # The libraries each binary needs, and their versions, as dpkg knows them;
    # libwchar.so.1 itself is found in the build tree.
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_SHLIBDEPS ON)
    set(CPACK_DEBIAN_TOOL_PACKAGE_SHLIBDEPS ON)
    get_target_property(libwchar_build_dir libwchar BINARY_DIR)
    set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS_PRIVATE_DIRS ${libwchar_build_dir})
    set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS "libwchar1 (>= ${version})")
  else()
    # dpkg holds no information on the target's libraries: name them.
    set(CPACK_DEBIAN_RUNTIME_PACKAGE_DEPENDS "libc6")
    set(CPACK_DEBIAN_TOOL_PACKAGE_DEPENDS
        "libwchar1 (>= ${version}), libc6, libgcc-s1, libstdc++6")
  endif()
endif()

include(CPack)
