# SPDX-License-Identifier: MIT
# Warning set for everything the project compiles; CI turns them into errors
# through CMAKE_COMPILE_WARNING_AS_ERROR in the presets.
add_library(libwchar_warnings INTERFACE)
target_compile_options(libwchar_warnings INTERFACE
  -Wall -Wextra -Wconversion -Wsign-conversion -Wshadow -Wcast-qual
  $<$<COMPILE_LANGUAGE:CXX>:-Wold-style-cast -Wnon-virtual-dtor>)
