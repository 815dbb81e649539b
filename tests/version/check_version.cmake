# SPDX-License-Identifier: MIT
# The header's version macros against the built shared library (its file
# name and SONAME) and the CMake package's version file.
#   -DPROGRAM=<prints the macros> -DEMULATOR=<cross runner or empty>
#   -DLIBRARY=<libwchar.so.X.Y.Z> -DREADELF=<readelf> [-DCONFIG_VERSION=<file>]
cmake_minimum_required(VERSION 3.25)
execute_process(COMMAND ${EMULATOR} ${PROGRAM} OUTPUT_VARIABLE header
                OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
if(NOT header MATCHES "^([0-9]+)\\.[0-9]+\\.[0-9]+$")
  message(FATAL_ERROR "the header's version is '${header}'")
endif()
set(major ${CMAKE_MATCH_1})

get_filename_component(name ${LIBRARY} NAME)
if(NOT name STREQUAL "libwchar.so.${header}")
  message(FATAL_ERROR "the library is ${name}; the header says ${header}")
endif()
execute_process(COMMAND ${READELF} -d ${LIBRARY} OUTPUT_VARIABLE dynamic COMMAND_ERROR_IS_FATAL ANY)
if(NOT dynamic MATCHES "\\(SONAME\\)[^[]*\\[libwchar\\.so\\.${major}\\]")
  message(FATAL_ERROR "the SONAME is not libwchar.so.${major}:\n${dynamic}")
endif()

if(CONFIG_VERSION)
  include(${CONFIG_VERSION}) # sets PACKAGE_VERSION
  if(NOT PACKAGE_VERSION STREQUAL header)
    message(FATAL_ERROR "the CMake package is version ${PACKAGE_VERSION}; the header says ${header}")
  endif()
endif()
message(STATUS "version ${header}: the header, the library and the package agree")
