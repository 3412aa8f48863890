# Runs varitim-minimum once and checks its exit code and output.
#
#   cmake -DPROGRAM=... -DARGS=a|b|c -DCODE=n [-DSTDOUT=file] [-DSTDERR=file]
#         [-DMATCH=regex] [-DEMULATOR=...] -P RunCli.cmake
#
# STDOUT and STDERR name files whose text the output must be exactly (line
# ends aside); MATCH is a regular expression the standard output must match.
cmake_minimum_required(VERSION 3.25)
string(REPLACE "|" ";" args "${ARGS}")
execute_process(COMMAND ${EMULATOR} ${PROGRAM} ${args}
  RESULT_VARIABLE code OUTPUT_VARIABLE out ERROR_VARIABLE err)
string(REPLACE "\r" "" out "${out}")
string(REPLACE "\r" "" err "${err}")
set(failed FALSE)
if(NOT code STREQUAL CODE)
  message(SEND_ERROR "exit code ${code}, expected ${CODE}")
  set(failed TRUE)
endif()
foreach(stream STDOUT STDERR)
  if(NOT "${${stream}}" STREQUAL "")
    file(READ "${${stream}}" expected)
    if(stream STREQUAL "STDOUT")
      set(actual "${out}")
    else()
      set(actual "${err}")
    endif()
    if(NOT actual STREQUAL expected)
      message(SEND_ERROR "${stream} differs from ${${stream}}:\n${actual}")
      set(failed TRUE)
    endif()
  endif()
endforeach()
if(MATCH AND NOT out MATCHES "${MATCH}")
  message(SEND_ERROR "standard output does not match ${MATCH}:\n${out}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "stdout:\n${out}\nstderr:\n${err}")
endif()
