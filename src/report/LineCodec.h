#pragma once

#include <array>
#include <string>
#include <string_view>

#include "report/ReportDocument.h"

// A data line: sixteen fields joined by the delimiter, two blanks and a line feed.

namespace varitim {

using LineFields = std::array<std::u16string, kColumns>;

// White space that loading removes from the end of a field: tab, line feed,
// vertical tab, form feed, carriage return, blank, U+0085, U+00A0 and the other
// Unicode space separators.
bool IsWhiteSpace(char16_t c);
std::u16string TrimTrailingWhiteSpace(std::u16string_view text);

// Field k is the text after the k-th delimiter up to the next one; a field the
// line lacks is empty, text after a sixteenth delimiter is dropped, and trailing
// white space is removed from every field.
LineFields SplitLineFields(std::u16string_view line, char16_t delimiter);

// Builds the table line (Windows-1252 bytes) for the fields. The column
// structure always survives: a line break (CR LF, CR or LF) or the delimiter
// inside a field becomes one blank, and a line that would exceed 999 bytes is
// shortened from the end of the remark (then of the fields before it).
std::string BuildDataLine(const LineFields& fields, char delimiter);

}  // namespace varitim
