# Writes the constellation tables of data/constellations/ into a C++ source,
# so that the programs carry them and need no data file at run time.
#
#   cmake -DBOUNDARIES=<roman87-boundaries.dat> -DNAMES=<iau-names.dat> -DOUTPUT=<file.cpp> -P EmbedConstellations.cmake
#
# A line of the boundary table is "RA low, RA high (hours), Dec low (degrees),
# abbreviation"; a line of the name table is "abbreviation name". Lines
# starting with "#" are comments. A line of neither form stops the build, so a
# damaged table cannot turn into a wrong lookup.

file(STRINGS "${BOUNDARIES}" boundary_lines)
set(rows "")
set(count 0)
foreach(line IN LISTS boundary_lines)
  if(line MATCHES "^#" OR line MATCHES "^[ \t]*$")
    continue()
  endif()
  if(NOT line MATCHES "^[ \t]*([0-9]+\\.[0-9]+)[ \t]+([0-9]+\\.[0-9]+)[ \t]+(-?[0-9]+\\.[0-9]+)[ \t]+([A-Z][A-Za-z][A-Za-z])[ \t]*$")
    message(FATAL_ERROR "${BOUNDARIES}: line not understood: '${line}'")
  endif()
  string(APPEND rows "    {${CMAKE_MATCH_1}, ${CMAKE_MATCH_2}, ${CMAKE_MATCH_3}, \"${CMAKE_MATCH_4}\"},\n")
  math(EXPR count "${count} + 1")
endforeach()

file(STRINGS "${NAMES}" name_lines ENCODING UTF-8)
set(names "")
set(name_count 0)
foreach(line IN LISTS name_lines)
  if(line MATCHES "^#" OR line MATCHES "^[ \t]*$")
    continue()
  endif()
  if(NOT line MATCHES "^([A-Z][A-Za-z][A-Za-z]) ([^\"\\\\]+)$")
    message(FATAL_ERROR "${NAMES}: line not understood: '${line}'")
  endif()
  string(APPEND names "    {\"${CMAKE_MATCH_1}\", \"${CMAKE_MATCH_2}\"},\n")
  math(EXPR name_count "${name_count} + 1")
endforeach()
if(NOT name_count EQUAL 88)
  message(FATAL_ERROR "${NAMES}: ${name_count} constellations instead of 88")
endif()

set(text "// Made at build time by cmake/EmbedConstellations.cmake from data/constellations/; do not edit.

#include \"astro/ConstellationTable.h\"

namespace varitim::constellation_table {

const Boundary kBoundaries[] = {
${rows}};
const std::size_t kBoundaryCount = ${count};

const Name kNames[] = {
${names}};
const std::size_t kNameCount = ${name_count};

}  // namespace varitim::constellation_table
")
# Rewritten only when it changes, so that a rerun does not rebuild the library.
file(CONFIGURE OUTPUT "${OUTPUT}" CONTENT "${text}" @ONLY)
