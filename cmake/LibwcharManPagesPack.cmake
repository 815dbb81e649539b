# SPDX-License-Identifier: MIT
# Run by cpack before it packs: the staged manual pages of a Debian package
# are compressed as Debian wants them, with no name and no time in the file.
if(NOT CPACK_GENERATOR STREQUAL "DEB")
  return()
endif()
file(GLOB_RECURSE libwchar_pages "${CPACK_TEMPORARY_INSTALL_DIRECTORY}/*.[1-9]")
list(FILTER libwchar_pages INCLUDE REGEX "/share/man/man[1-9]/[^/]+$")
foreach(page IN LISTS libwchar_pages)
  execute_process(COMMAND gzip -9nf ${page} COMMAND_ERROR_IS_FATAL ANY)
endforeach()
