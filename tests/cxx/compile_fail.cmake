# SPDX-License-Identifier: MIT
# One compile-fail case: compiles SOURCE with LIBWCHAR_CASE set to the case's
# number and passes when the compiler fails and its message matches every
# expectation of ENTRY ("number|reason|unit|g++ directive|clang directive|
# g++ argument|clang argument"; empty fields expect nothing).
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" fields "${ENTRY}")
list(GET fields 0 number)
list(GET fields 1 reason)
list(GET fields 2 unit)
execute_process(COMMAND ${COMPILER} --version OUTPUT_VARIABLE version)
if(version MATCHES "clang")
  list(GET fields 4 directive)
  list(GET fields 6 argument)
  # clang shows `where` itself: its second field is the unit.
  set(unit_text "\\{&\"[^\"]*\"\\[0\\], ${unit}, ")
else()
  list(GET fields 3 directive)
  list(GET fields 5 argument)
  set(unit_text "value [^0-9]*${unit}[^0-9]* is outside")
endif()

execute_process(
  COMMAND ${COMPILER} -std=c++20 -fsyntax-only -I${INCLUDE} -DLIBWCHAR_CASE=${number} ${SOURCE}
  RESULT_VARIABLE status OUTPUT_VARIABLE out ERROR_VARIABLE out)
if(status EQUAL 0)
  message(FATAL_ERROR "case ${number} compiled; it must not")
endif()
foreach(expected reason unit_text directive argument)
  if(expected STREQUAL "unit_text" AND unit STREQUAL "")
    continue()
  endif()
  if(NOT "${${expected}}" STREQUAL "" AND NOT out MATCHES "${${expected}}")
    message(FATAL_ERROR "case ${number}: the message lacks /${${expected}}/ (${expected}):\n${out}")
  endif()
endforeach()
message(STATUS "case ${number}: refused as expected")
