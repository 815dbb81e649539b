# SPDX-License-Identifier: MIT
# Installation, the CMake package, the pkg-config file and the binary packages.
#
#   <prefix>/include/libwchar.h
#   <prefix>/lib/libwchar.so.1.0.0, libwchar.so.1, libwchar.so
#   <prefix>/bin/zq-printf
#   <prefix>/lib/cmake/libwchar/   find_package(libwchar 1.0 CONFIG REQUIRED)
#   <prefix>/lib/pkgconfig/libwchar.pc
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
  # installed, it stands in bin/ and the library in lib/.
  file(RELATIVE_PATH libwchar_bin_to_lib
    ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})
  if(APPLE)
    set_property(TARGET libwchar_zq_printf APPEND PROPERTY
      INSTALL_RPATH "@executable_path/${libwchar_bin_to_lib}")
  else()
    set_property(TARGET libwchar_zq_printf APPEND PROPERTY
      INSTALL_RPATH "$ORIGIN/${libwchar_bin_to_lib}")
  endif()
  install(TARGETS libwchar_zq_printf RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime)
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
