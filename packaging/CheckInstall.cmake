# cmake -DBUILD_DIR=... -DSTAGING=... -DEXPECTED=... [-DCONFIG=...] -P CheckInstall.cmake
#
# Installs the build into STAGING and compares the installed files with the
# list in EXPECTED (paths below the prefix, one a line, "#" starts a comment).
file(REMOVE_RECURSE "${STAGING}")
set(config_args)
if(CONFIG)
  set(config_args --config "${CONFIG}")
endif()
execute_process(
  COMMAND "${CMAKE_COMMAND}" --install "${BUILD_DIR}" --prefix "${STAGING}" ${config_args}
  RESULT_VARIABLE rc OUTPUT_QUIET)
if(NOT rc EQUAL 0)
  message(FATAL_ERROR "cmake --install failed: ${rc}")
endif()

file(GLOB_RECURSE installed LIST_DIRECTORIES false RELATIVE "${STAGING}" "${STAGING}/*")
list(SORT installed)
file(STRINGS "${EXPECTED}" expected REGEX "^[^#]")
list(SORT expected)
if(NOT installed STREQUAL expected)
  set(missing ${expected})
  list(REMOVE_ITEM missing ${installed})
  set(unexpected ${installed})
  list(REMOVE_ITEM unexpected ${expected})
  message(FATAL_ERROR "The installed files differ.\n  missing: ${missing}\n  unexpected: ${unexpected}")
endif()
list(LENGTH installed count)
message(STATUS "Installed as expected: ${count} files")
