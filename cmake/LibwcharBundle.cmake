# SPDX-License-Identifier: MIT
# libwchar_bundle_host(<target> [LIBRARY <library-target>] [DIRECTORY <dir>]
#                      [INSTALL_DESTINATION <dir>] [COMPONENT <component>])
#
# Lays out <target> as a host bundle that carries libwchar with it:
#   <dir>/bin/<host>                 the executable
#   <dir>/Frameworks/<library>       the shared library, under its runtime name
# The executable finds the library through a path relative to itself, so the
# bundle keeps working wherever it is copied.  <dir> defaults to
# ${CMAKE_BINARY_DIR}/bundle; <library-target> defaults to libwchar::libwchar
# or, inside this project, libwchar.
#
# With INSTALL_DESTINATION, `cmake --install` lays out the same bundle in
# <prefix>/<dir> (`.` for the prefix itself), in the install component
# <component> (default: the default install component).
function(libwchar_bundle_host target)
  cmake_parse_arguments(PARSE_ARGV 1 arg "" "LIBRARY;DIRECTORY;INSTALL_DESTINATION;COMPONENT" "")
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

  if(DEFINED arg_INSTALL_DESTINATION)
    if(arg_COMPONENT)
      set(component COMPONENT ${arg_COMPONENT})
    else()
      set(component "")
    endif()
    install(TARGETS ${target} RUNTIME DESTINATION ${arg_INSTALL_DESTINATION}/bin ${component})
    # The library file itself, under the name the executable asks the loader for.
    install(FILES $<TARGET_FILE:${arg_LIBRARY}>
      DESTINATION ${arg_INSTALL_DESTINATION}/Frameworks
      RENAME $<TARGET_SONAME_FILE_NAME:${arg_LIBRARY}>
      PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE
                  WORLD_READ WORLD_EXECUTE
      ${component})
  endif()
endfunction()
