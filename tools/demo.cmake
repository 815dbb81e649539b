# SPDX-License-Identifier: MIT
# The demo: a few runs of zq-printf from its bundle, each shown as a shell
# command before its output.
#   cmake -DZQ_PRINTF=<bundle>/bin/zq-printf -P demo.cmake

# Prints the command as it would be typed, then runs it; a failure ends the demo.
function(demo)
  set(line "$ zq-printf")
  foreach(argument IN LISTS ARGN)
    if(argument MATCHES "^[A-Za-z0-9._+-]+$")
      string(APPEND line " ${argument}")
    else()
      string(APPEND line " '${argument}'")
    endif()
  endforeach()
  execute_process(COMMAND ${CMAKE_COMMAND} -E echo "${line}")
  execute_process(COMMAND ${ZQ_PRINTF} ${ARGN} RESULT_VARIABLE status)
  if(NOT status EQUAL 0)
    message(FATAL_ERROR "zq-printf failed: ${status}")
  endif()
endfunction()

demo("x=%5.1f%%|%-6s|%#x\\n" 2.25 abc 255)
demo("%.3e|%g|%G|%.17g|%+.2f\\n" 12345.678 0.0001 1e-100 0.1 -0.004)
demo("%f|%F|%010.2f|%g\\n" inf -inf -1.5 nan)
demo("%+d|%05d|%.3d|%o|%#X|%lld\\n" 7 -42 5 8 48879 -9223372036854775808)
demo("[%*d] [%-*s] [%.2s]\\n" 6 42 6 ab xyz)
demo("[%-7ls] [%3ls] [%.1ls] [%lc]\\n" "naïve" "😀" "日本" "€")
demo("[%s] [%-6s] [%b] [%.2s]\\n" "héllo" "日本" "\\xe2\\x82\\xac \\u00e9" "naïve")
demo("%s=%d\\n" a 1 b 2)
