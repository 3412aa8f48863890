#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// Light-curve file names: parts joined by "_", as in "Her_AR_57123_XKW.jpg"
// (constellation, star name, date of the timing, observer code with the
// extension). Everything here works on the name text alone; no file is touched.

namespace varitim {

// Part k (from 0) of a name: the text between the k-th and the (k+1)-th "_",
// the last part running to the end of the name. A part the name lacks is empty.
// Only "_" separates; "." and blanks belong to the part they stand in.
std::u16string_view LightCurveNamePart(std::u16string_view name, std::size_t k);

// What a name gives the form. An observer code left empty (nullopt) means the
// form keeps the code it has.
struct LightCurveFields {
    std::u16string stb;
    std::u16string starName;
    std::u16string jdHel;
    std::optional<std::u16string> ob;
    bool operator==(const LightCurveFields&) const = default;
};

// One chosen file fills the form: trailing white space leaves the first three
// parts, the date gets a "." appended, and the observer code is part 3 up to its
// first "." (taken whole when it has none or starts with it). Always sets the code.
LightCurveFields FieldsForOneLine(std::u16string_view name);

// Every file of a folder makes a line: trailing white space leaves the first
// three parts, nothing is appended to the date, and the observer code is the
// text before the first "." of part 4, else of part 3, provided that "." is
// there and is not the part's first character; otherwise no code.
LightCurveFields FieldsForFolderImport(std::u16string_view name);

// Whether the folder import takes an entry: its name contains ".jpg", ".JPG",
// ".ps", ".png", ".PDF" or ".pdf" anywhere, case as written.
bool IsAcceptedLightCurveName(std::u16string_view name);

// Name order without regard to case: character by character, each letter as
// its upper-case form, the order in which the file system compares names (so
// "_" sorts after the letters, and "10" before "2": no desktop's natural order
// of numbers). Names equal but for case are ordered by their plain text, so
// the order is total.
bool LightCurveNameLess(std::u16string_view a, std::u16string_view b);

// The file filters of the two dialogs that offer light curves, each beginning
// with a "Speziell(...)" entry for the names that begin with the given text.
std::u16string FolderImportFilter(std::u16string_view stb);
std::u16string OpenLightCurveFilter(std::u16string_view prefix);

// A path text as a dialog answers it, split at its last "/" or "\": the folder
// keeps the separator (empty when there is none), the name is what follows.
std::u16string_view FolderOfPathText(std::u16string_view path);
std::u16string_view NameOfPathText(std::u16string_view path);

}  // namespace varitim
