#pragma once

#include <cstddef>
#include <map>
#include <string>

// Report texts the tests build on: the header as a file holds it, and data
// lines with chosen columns filled. No test framework here, so that the
// window tests use them too.

namespace varitim::testing {

// The three header lines of a new report as they stand on disk.
inline const std::string kHeaderOnDisk =
    "#TYPE= KSOVaritim\r\n#DELIM=|\r\n#STB|Sternname|Phase|JDgeo|JDhel|Fehler|U,Sec,...\r\n";

// A data line with the given columns (counted from 0) filled and every other
// column empty: sixteen fields joined by "|", then `end` (as the table holds a
// stored line: two blanks and a line feed).
inline std::string DataLine(const std::map<std::size_t, std::string>& columns, const std::string& end = "  \n") {
    std::string line;
    for (std::size_t k = 0; k < 16; ++k) {
        if (k > 0) line += '|';
        if (auto it = columns.find(k); it != columns.end()) line += it->second;
    }
    return line + end;
}

}  // namespace varitim::testing
