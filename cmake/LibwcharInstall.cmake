# SPDX-License-Identifier: MIT
# Installation, the CMake package and the pkg-config file.
#
#   <prefix>/include/libwchar.h
#   <prefix>/<libdir>/libwchar.so.1.0.0, libwchar.so.1, libwchar.so
#   <prefix>/bin/zq-printf
#   <prefix>/<libdir>/cmake/libwchar/   find_package(libwchar 1.0 CONFIG REQUIRED)
#   <prefix>/<libdir>/pkgconfig/libwchar.pc
#   <prefix>/share/doc/libwchar/LICENSE
# <libdir> is lib, or lib/<multiarch> in /usr of a Debian system.
#
# Components: runtime (the shared library), development (the rest of the
# library's files) and tool (zq-printf).

# Installed into /usr of a Debian system, as its packages are, the library
# takes that system's layout: the multiarch library directory of the target,
# and the licence as each package's copyright file.  LIBWCHAR_DEBIAN_ARCH
# names the target's Debian architecture there, and is empty elsewhere.
set(LIBWCHAR_DEBIAN_ARCH "")
if(CMAKE_INSTALL_PREFIX STREQUAL "/usr" AND EXISTS /etc/debian_version)
  if(CMAKE_SYSTEM_PROCESSOR MATCHES "^(x86_64|AMD64|amd64)$")
    set(LIBWCHAR_DEBIAN_ARCH amd64)
    set(libwchar_multiarch x86_64-linux-gnu)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^i[3-6]86$")
    set(LIBWCHAR_DEBIAN_ARCH i386)
    set(libwchar_multiarch i386-linux-gnu)
  elseif(CMAKE_SYSTEM_PROCESSOR MATCHES "^(aarch64|arm64)$")
    set(LIBWCHAR_DEBIAN_ARCH arm64)
    set(libwchar_multiarch aarch64-linux-gnu)
  elseif(CMAKE_SYSTEM_PROCESSOR STREQUAL "s390x")
    set(LIBWCHAR_DEBIAN_ARCH s390x)
    set(libwchar_multiarch s390x-linux-gnu)
  else()
    message(STATUS "libwchar: no Debian architecture known for ${CMAKE_SYSTEM_PROCESSOR}")
  endif()
  if(LIBWCHAR_DEBIAN_ARCH)
    set(CMAKE_INSTALL_LIBDIR lib/${libwchar_multiarch} CACHE PATH "Object code libraries (LIBDIR)")
  endif()
endif()

include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(LIBWCHAR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/libwchar)

# Consumers link libwchar::libwchar, the same name the build tree aliases.
set_target_properties(libwchar PROPERTIES EXPORT_NAME libwchar)

install(TARGETS libwchar EXPORT libwcharTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(FILES ${PROJECT_SOURCE_DIR}/include/libwchar.h
  DESTINATION ${CMAKE_INSTALL_INCLUDEDIR} COMPONENT development)

if(TARGET libwchar_zq_printf)
  # In its build-tree bundle the tool finds the library in ../Frameworks;
  # installed, it stands in bin/ and the library in the library directory,
  # where a system install into /usr needs no search path at all.
  file(RELATIVE_PATH libwchar_bin_to_lib
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  if(APPLE)
    set_property(TARGET libwchar_zq_printf APPEND PROPERTY
      INSTALL_RPATH "@executable_path/${libwchar_bin_to_lib}")
  else()
    set_property(TARGET libwchar_zq_printf APPEND PROPERTY
      INSTALL_RPATH "$ORIGIN/${libwchar_bin_to_lib}")
  endif()
  install(TARGETS libwchar_zq_printf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT tool)
  if(NOT APPLE)
    install(CODE "
      if(CMAKE_INSTALL_PREFIX STREQUAL \"/usr\")
        file(RPATH_REMOVE FILE \"\$ENV{DESTDIR}/usr/${CMAKE_INSTALL_BINDIR}/zq-printf\")
      endif()" COMPONENT tool)
  endif()
endif()

install(EXPORT libwcharTargets NAMESPACE libwchar:: FILE libwcharTargets.cmake
  DESTINATION ${LIBWCHAR_CMAKE_DIR} COMPONENT development)
configure_package_config_file(cmake/libwcharConfig.cmake.in
  ${PROJECT_BINARY_DIR}/libwcharConfig.cmake
  INSTALL_DESTINATION ${LIBWCHAR_CMAKE_DIR} NO_SET_AND_CHECK_MACRO)
write_basic_package_version_file(${PROJECT_BINARY_DIR}/libwcharConfigVersion.cmake
  VERSION ${PROJECT_VERSION} COMPATIBILITY SameMajorVersion)
install(FILES
  ${PROJECT_BINARY_DIR}/libwcharConfig.cmake
  ${PROJECT_BINARY_DIR}/libwcharConfigVersion.cmake
  ${PROJECT_SOURCE_DIR}/cmake/LibwcharBundle.cmake
  DESTINATION ${LIBWCHAR_CMAKE_DIR} COMPONENT development)

# The .pc file finds its prefix from its own place, so an unpacked archive
# works wherever it is put.
if(IS_ABSOLUTE "${CMAKE_INSTALL_LIBDIR}")
  set(libwchar_pc_libdir "${CMAKE_INSTALL_LIBDIR}")
else()
  set(libwchar_pc_libdir "\${prefix}/${CMAKE_INSTALL_LIBDIR}")
endif()
if(IS_ABSOLUTE "${CMAKE_INSTALL_INCLUDEDIR}")
  set(libwchar_pc_includedir "${CMAKE_INSTALL_INCLUDEDIR}")
else()
  set(libwchar_pc_includedir "\${prefix}/${CMAKE_INSTALL_INCLUDEDIR}")
endif()
file(RELATIVE_PATH libwchar_pc_to_prefix
  ${CMAKE_INSTALL_FULL_LIBDIR}/pkgconfig ${CMAKE_INSTALL_PREFIX})
string(REGEX REPLACE "/$" "" libwchar_pc_to_prefix "${libwchar_pc_to_prefix}")
configure_file(cmake/libwchar.pc.in ${PROJECT_BINARY_DIR}/libwchar.pc @ONLY)
install(FILES ${PROJECT_BINARY_DIR}/libwchar.pc
  DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

# The licence: in Debian's layout, as the copyright file of each package.
set(LIBWCHAR_PACKAGE_MAINTAINER "The libwchar authors <libwchar@example.org>"
    CACHE STRING "Maintainer of the packages, as \"Name <address>\"")
if(LIBWCHAR_DEBIAN_ARCH)
  set(libwchar_copyright ${PROJECT_BINARY_DIR}/copyright)
  file(READ ${PROJECT_SOURCE_DIR}/LICENSE libwchar_license)
  file(WRITE ${libwchar_copyright}
    "libwchar ${PROJECT_VERSION}: ${PROJECT_DESCRIPTION}\n\nLicense: MIT\n\n${libwchar_license}")
  # A native package's changelog, compressed as Debian wants it: no name, no time.
  configure_file(${PROJECT_SOURCE_DIR}/cmake/debian/changelog.in
    ${PROJECT_BINARY_DIR}/changelog @ONLY)
  execute_process(COMMAND gzip -9nc INPUT_FILE ${PROJECT_BINARY_DIR}/changelog
    OUTPUT_FILE ${PROJECT_BINARY_DIR}/changelog.gz COMMAND_ERROR_IS_FATAL ANY)
  foreach(pair runtime:libwchar1 development:libwchar-dev tool:zq-printf)
    string(REPLACE ":" ";" pair ${pair})
    list(GET pair 0 component)
    list(GET pair 1 package)
    if(component STREQUAL "tool" AND NOT TARGET libwchar_zq_printf)
      continue()
    endif()
    install(FILES ${libwchar_copyright} ${PROJECT_BINARY_DIR}/changelog.gz
      DESTINATION ${CMAKE_INSTALL_DATAROOTDIR}/doc/${package} COMPONENT ${component})
  endforeach()
else()
  install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR}
    COMPONENT runtime)
endif()
