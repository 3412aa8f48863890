#pragma once

#include <map>
#include <string>
#include <vector>

#include "support/TestFiles.h"

namespace varitim::testing {

inline const std::string kHeaderOnDisk =
    "#TYPE= KSOVaritim\r\n#DELIM=|\r\n#STB|Sternname|Phase|JDgeo|JDhel|Fehler|U,Sec,...\r\n";

// A stored data line with the given columns filled: sixteen fields, two blanks, a line feed.
inline std::string DataLine(const std::map<std::size_t, std::string>& columns, const std::string& end = "  \n") {
    std::string line;
    for (std::size_t k = 0; k < 16; ++k) {
        if (k > 0) line += '|';
        if (auto it = columns.find(k); it != columns.end()) line += it->second;
    }
    return line + end;
}

// An editor holding a small report set up in memory.
class ReportEditorTest : public EditorTest {
protected:
    // Data lines from line 4 on, each ending in a line feed; the current line is loaded and shown.
    void SetReport(const std::vector<std::string>& dataLines, int currentLine) {
        for (std::size_t i = 0; i < dataLines.size(); ++i) dlg.m_lines[4 + i] = dataLines[i] + "\n";
        dlg.m_lastLine = 3 + static_cast<int>(dataLines.size());
        dlg.m_currentLine = currentLine;
        dlg.LoadTableLine(currentLine);
        dlg.UpdateData(false);
        fake.messages.clear();
    }
    std::vector<std::string> Lines(int from, int to) const {
        std::vector<std::string> lines;
        for (int i = from; i <= to; ++i) lines.push_back(dlg.m_lines[static_cast<std::size_t>(i)]);
        return lines;
    }
    static FakeServices::Message ExchangeFailure(std::u16string text) {
        return {std::move(text), u"VaritimCreator", MessageButtons::Ok, MessageIcon::Exclamation};
    }
    static FakeServices::Message Ok(std::u16string text, std::u16string caption) {
        return {std::move(text), std::move(caption), MessageButtons::Ok};
    }
};

}  // namespace varitim::testing
