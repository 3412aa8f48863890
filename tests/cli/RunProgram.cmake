# Runs a program and checks its exit code and what it printed.
#
#   cmake -DPROGRAM=<exe> -DARGS=<a@@b@@...> -DWORKDIR=<dir> -DEXIT=<code>
#         [-DSTDOUT_FILE=<expected stdout>] [-DSTDOUT=<expected stdout text>]
#         [-DSTDERR=<expected stderr text>] -P RunProgram.cmake
#
# The outputs are compared whole, line ends as the program writes them.
string(REPLACE "@@" ";" ARGS "${ARGS}")
execute_process(
  COMMAND ${EMULATOR} ${PROGRAM} ${ARGS}
  WORKING_DIRECTORY ${WORKDIR}
  RESULT_VARIABLE code
  OUTPUT_VARIABLE out
  ERROR_VARIABLE err)
# A Windows build writes CR LF to its text streams.
string(REPLACE "\r\n" "\n" out "${out}")
string(REPLACE "\r\n" "\n" err "${err}")
set(failed FALSE)
if(NOT code STREQUAL EXIT)
  message(SEND_ERROR "exit code ${code}, expected ${EXIT}")
  set(failed TRUE)
endif()
if(DEFINED STDOUT_FILE)
  file(READ ${STDOUT_FILE} STDOUT)
endif()
if(DEFINED STDOUT AND NOT out STREQUAL STDOUT)
  message(SEND_ERROR "standard output differs; expected:\n${STDOUT}\ngot:\n${out}")
  set(failed TRUE)
endif()
if(DEFINED STDERR AND NOT err STREQUAL STDERR)
  message(SEND_ERROR "error output differs; expected:\n${STDERR}\ngot:\n${err}")
  set(failed TRUE)
endif()
if(failed)
  message(FATAL_ERROR "stdout:\n${out}\nstderr:\n${err}")
endif()
