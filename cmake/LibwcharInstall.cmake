# SPDX-License-Identifier: MIT
# Installation, the CMake package and the pkg-config file.
#
#   <prefix>/<includedir>/libwchar.h (and every other header under include/)
#   <prefix>/<libdir>/libwchar.so.1.0.0, libwchar.so.1, libwchar.so
#   <prefix>/<bindir>/zq-printf
#   <prefix>/<libdir>/cmake/libwchar/   find_package(libwchar 1.0 CONFIG REQUIRED)
#   <prefix>/<libdir>/pkgconfig/libwchar.pc
#   <prefix>/<docdir>/LICENSE, reference.md
#
# The GNUInstallDirs variables are used as given, typed or untyped, relative
# or absolute.  Given no libdir, GNUInstallDirs picks lib/<multiarch> for /usr
# of a Debian system, but not in a cross build: there the target's multiarch,
# as its compiler tells it, is filled in here, and only then.
#
# Components: runtime (the shared library), development (the rest of the
# library's files) and tool (zq-printf).  The Debian packages (debian/) split
# the files by path, not by component.

if(CMAKE_CROSSCOMPILING AND CMAKE_LIBRARY_ARCHITECTURE AND NOT DEFINED CACHE{CMAKE_INSTALL_LIBDIR}
   AND CMAKE_INSTALL_PREFIX MATCHES "^/usr/?$" AND EXISTS /etc/debian_version)
  set(CMAKE_INSTALL_LIBDIR lib/${CMAKE_LIBRARY_ARCHITECTURE} CACHE PATH "Object code libraries (LIBDIR)")
endif()
include(GNUInstallDirs)
include(CMakePackageConfigHelpers)

set(LIBWCHAR_CMAKE_DIR ${CMAKE_INSTALL_LIBDIR}/cmake/libwchar)

# Consumers link libwchar::libwchar, the same name the build tree aliases.
# Installed, the include directory is the one INCLUDES DESTINATION names.
set_target_properties(libwchar PROPERTIES EXPORT_NAME libwchar
  INTERFACE_INCLUDE_DIRECTORIES $<BUILD_INTERFACE:${PROJECT_SOURCE_DIR}/include>)

install(TARGETS libwchar EXPORT libwcharTargets
  LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT runtime NAMELINK_COMPONENT development
  RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR} COMPONENT runtime
  ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR} COMPONENT development
  INCLUDES DESTINATION ${CMAKE_INSTALL_INCLUDEDIR})
install(DIRECTORY ${PROJECT_SOURCE_DIR}/include/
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
    if(IS_ABSOLUTE "${CMAKE_INSTALL_BINDIR}")
      set(libwchar_tool "${CMAKE_INSTALL_BINDIR}/zq-printf")
    else()
      set(libwchar_tool "\${CMAKE_INSTALL_PREFIX}/${CMAKE_INSTALL_BINDIR}/zq-printf")
    endif()
    install(CODE "
      if(CMAKE_INSTALL_PREFIX MATCHES \"^/usr/?$\")
        file(RPATH_REMOVE FILE \"\$ENV{DESTDIR}${libwchar_tool}\")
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

# The .pc file names the directories it is installed for, so it is written at
# install time, when `cmake --install --prefix` has had its say.  Below one
# plain directory (lib, lib64) it names them from ${prefix}, which pkg-config's
# --define-prefix replaces with the place the file lies in; any other libdir
# (lib/<multiarch>, absolute) it names in full, which --define-prefix leaves
# as they are.  Installed into /usr, the full names are the system's own, and
# pkg-config prints just -lwchar.
set(libwchar_pc ${PROJECT_BINARY_DIR}/pkgconfig/libwchar.pc)
install(CODE "
  set(prefix \"\${CMAKE_INSTALL_PREFIX}\")
  string(REGEX REPLACE \"(.)/+$\" \"\\\\1\" prefix \"\${prefix}\")
  set(libdir [[${CMAKE_INSTALL_LIBDIR}]])
  set(includedir [[${CMAKE_INSTALL_INCLUDEDIR}]])
  if(libdir MATCHES \"^[^/]+$\" AND includedir MATCHES \"^[^/]+$\")
    set(libdir \"\\\${prefix}/\${libdir}\")
    set(includedir \"\\\${prefix}/\${includedir}\")
  else()
    foreach(dir libdir includedir)
      if(NOT IS_ABSOLUTE \"\${\${dir}}\")
        set(\${dir} \"\${prefix}/\${\${dir}}\")
      endif()
    endforeach()
  endif()
  set(PROJECT_DESCRIPTION [[${PROJECT_DESCRIPTION}]])
  set(PROJECT_VERSION ${PROJECT_VERSION})
  configure_file([[${PROJECT_SOURCE_DIR}/cmake/libwchar.pc.in]] [[${libwchar_pc}]] @ONLY)
  " COMPONENT development)
install(FILES ${libwchar_pc} DESTINATION ${CMAKE_INSTALL_LIBDIR}/pkgconfig COMPONENT development)

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT runtime)
install(FILES ${PROJECT_SOURCE_DIR}/docs/reference.md
  DESTINATION ${CMAKE_INSTALL_DOCDIR} COMPONENT development)
