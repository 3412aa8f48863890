// The data exchange: the controls pulled into the form, the form stored into
// the current line, loaded back and stored again; then pushed, pulled and
// stored once more, as stepping away from a line and back does.
//
// Input: one byte, the report's delimiter (as a file's "#DELIM=" line gives
// it); then one text per control of the form, in the exchange's order.

#include <cmath>

#include "FuzzSession.h"
#include "support/ChangeReport.h"

using namespace varitim;
using namespace varitim::fuzz;
using varitim::testing::ChangeReport;

namespace {

// A blank cannot keep the columns apart (every data line ends in two blanks
// and a blank inside a field stays one); any other byte a "#DELIM=" line may
// give is tried.
bool IsTriedDelimiter(char c) { return c != '\n' && c != '\r' && c != '\0' && c != ' '; }

void RequireFiniteMembers(const CReportEditorDlg& dlg, std::string_view after) {
    Require(std::isfinite(dlg.m_deDegrees) && std::isfinite(dlg.m_deMinutes), "no member is inf or NaN", [&] {
        return "DE " + std::to_string(dlg.m_deDegrees) + " " + std::to_string(dlg.m_deMinutes) + " after " +
               std::string(after);
    });
}

// A line built from the form loads back into its sixteen columns: fifteen
// delimiters, then the two blanks and the line feed.
void RequireSixteenColumns(const std::string& line, char delimiter) {
    std::size_t delimiters = 0;
    for (std::size_t i = 0; i + 3 < line.size(); ++i) delimiters += line[i] == delimiter;
    Require(line.ends_with("  \n") && delimiters == kColumns - 1, kReadsBack, [&] {
        return "the line built from the form has " + std::to_string(delimiters) + " delimiters: " + Printable(line);
    });
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    Session session;
    CReportEditorDlg& dlg = session.dlg;
    if (const char delimiter = static_cast<char>(input.Byte()); IsTriedDelimiter(delimiter))
        ChangeReport(dlg, [&](ReportDocument& r) { r.m_delimiter = delimiter; });
    for (ControlId id : kExchangeOrder) session.fake.Type(id, input.Text());

    const int n = dlg.Report().m_currentLine;
    const std::string& line = dlg.Report().m_lines[static_cast<std::size_t>(n)];
    session.Timed("pull", [&] { dlg.UpdateData(true); });
    RequireFiniteMembers(dlg, "pull");
    session.Timed("store", [&] { dlg.StoreFormIntoLine(n); });
    RequireSixteenColumns(line, dlg.Report().m_delimiter);

    // Loading drops the white space at the end of each field; from then on
    // the line stays as it is.
    session.Timed("load", [&] { dlg.LoadTableLine(n); });
    session.Timed("store", [&] { dlg.StoreFormIntoLine(n); });
    const std::string loaded = line;
    session.Timed("load", [&] { dlg.LoadTableLine(n); });
    session.Timed("store", [&] { dlg.StoreFormIntoLine(n); });
    Require(line == loaded, kReadsBack,
            [&] { return "loaded and stored " + Printable(loaded) + ", once more " + Printable(line); });

    session.Timed("push", [&] { dlg.UpdateData(false); });
    session.Timed("pull", [&] { dlg.UpdateData(true); });
    RequireFiniteMembers(dlg, "push and pull");
    session.Timed("store", [&] { dlg.StoreFormIntoLine(n); });
    Require(line == loaded, kReadsBack, [&] {
        return "loaded and stored " + Printable(loaded) + ", pushed, pulled and stored " + Printable(line);
    });
    return 0;
}
