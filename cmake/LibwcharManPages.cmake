# SPDX-License-Identifier: MIT
# The manual pages, made at build time from the texts they document (see
# docs/man/make_man_pages.cpp) and installed with the files they describe:
#
#   <prefix>/share/man/man3/zq_*.3      (development: one for each function)
#   <prefix>/share/man/man7/libwchar.7  (development)
#   <prefix>/share/man/man1/zq-printf.1 (tool)
#
# LIBWCHAR_MAN_DIR is the build tree's folder that holds man1, man3 and man7.

add_executable(libwchar_make_man_pages ${PROJECT_SOURCE_DIR}/docs/man/make_man_pages.cpp)
target_include_directories(libwchar_make_man_pages PRIVATE ${PROJECT_SOURCE_DIR}/tools
  ${PROJECT_SOURCE_DIR}/docs)
target_link_libraries(libwchar_make_man_pages PRIVATE libwchar_warnings)

set(LIBWCHAR_MAN_DIR ${PROJECT_BINARY_DIR}/man)
set(libwchar_man_stamp ${LIBWCHAR_MAN_DIR}/pages.stamp)
add_custom_command(OUTPUT ${libwchar_man_stamp}
  COMMAND ${CMAKE_COMMAND} -E rm -rf ${LIBWCHAR_MAN_DIR}/man1 ${LIBWCHAR_MAN_DIR}/man3
          ${LIBWCHAR_MAN_DIR}/man7
  COMMAND libwchar_make_man_pages ${PROJECT_SOURCE_DIR}/docs/reference.md ${LIBWCHAR_MAN_DIR}
          ${PROJECT_VERSION}
  COMMAND ${CMAKE_COMMAND} -E touch ${libwchar_man_stamp}
  DEPENDS libwchar_make_man_pages ${PROJECT_SOURCE_DIR}/docs/reference.md
          ${PROJECT_SOURCE_DIR}/tools/help.hpp
  COMMENT "Making the manual pages from docs/reference.md and zq-printf's help"
  VERBATIM)
add_custom_target(libwchar_man_pages ALL DEPENDS ${libwchar_man_stamp})

install(DIRECTORY ${LIBWCHAR_MAN_DIR}/man3 ${LIBWCHAR_MAN_DIR}/man7
  DESTINATION ${CMAKE_INSTALL_MANDIR} COMPONENT development)
if(TARGET libwchar_zq_printf)
  install(DIRECTORY ${LIBWCHAR_MAN_DIR}/man1 DESTINATION ${CMAKE_INSTALL_MANDIR} COMPONENT tool)
endif()

