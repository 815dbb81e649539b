# SPDX-License-Identifier: MIT
# libwchar_check_target_names(<dir>): every target defined under <dir> must be
# named libwchar_* (or libwchar), so that none can clash with a target of a
# host project that builds the library as its subproject.
function(libwchar_check_target_names dir)
  set(pending ${dir})
  set(clashing "")
  while(pending)
    list(POP_FRONT pending current)
    get_property(targets DIRECTORY ${current} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target IN LISTS targets)
      if(NOT target MATCHES "^libwchar(_.+)?$")
        list(APPEND clashing ${target})
      endif()
    endforeach()
    get_property(children DIRECTORY ${current} PROPERTY SUBDIRECTORIES)
    list(APPEND pending ${children})
  endwhile()
  if(clashing)
    list(JOIN clashing ", " clashing)
    message(FATAL_ERROR "Targets not named libwchar_*: ${clashing}")
  endif()
endfunction()
