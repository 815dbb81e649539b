# SPDX-License-Identifier: MIT
# libwchar_bundle_host(<target> [LIBRARY <library-target>] [DIRECTORY <dir>])
#
# Lays out <target> as a host bundle that carries libwchar with it:
#   <dir>/bin/<host>                 the executable
#   <dir>/Frameworks/<library>       the shared library, under its runtime name
# The executable finds the library through a path relative to itself, so the
# bundle keeps working wherever it is copied.  <dir> defaults to
# ${CMAKE_BINARY_DIR}/bundle; <library-target> defaults to libwchar::libwchar
# or, inside this project, libwchar.
function(libwchar_bundle_host target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LIBRARY;DIRECTORY" "")
  if(NOT arg_LIBRARY)
    if(TARGET libwchar::libwchar)
      set(arg_LIBRARY libwchar::libwchar)
    else()
      set(arg_LIBRARY libwchar)
    endif()
  endif()
  if(NOT arg_DIRECTORY)
    set(arg_DIRECTORY ${CMAKE_BINARY_DIR}/bundle)
  endif()

  if(APPLE)
    set(origin "@executable_path")
  else()
    set(origin "$ORIGIN")
  endif()
  target_link_libraries(${target} PRIVATE ${arg_LIBRARY})
  set_target_properties(${target} PROPERTIES
    RUNTIME_OUTPUT_DIRECTORY ${arg_DIRECTORY}/bin
    BUILD_WITH_INSTALL_RPATH ON
    INSTALL_RPATH "${origin}/../Frameworks")
  if(NOT APPLE)
    # RUNPATH rather than RPATH, so that LD_LIBRARY_PATH keeps its usual precedence.
    target_link_options(${target} PRIVATE "LINKER:--enable-new-dtags")
  endif()
  add_custom_command(TARGET ${target} POST_BUILD
    COMMAND ${CMAKE_COMMAND} -E make_directory ${arg_DIRECTORY}/Frameworks
    COMMAND ${CMAKE_COMMAND} -E copy_if_different
            $<TARGET_FILE:${arg_LIBRARY}>
            ${arg_DIRECTORY}/Frameworks/$<TARGET_SONAME_FILE_NAME:${arg_LIBRARY}>
    VERBATIM)
endfunction()
