// Reading a report, stepping through it, saving it and reading it again.
//
// Input: one byte, how many lines (0 to 15) the editor made ("neue Zeile,
// Kopie" and "Nächste Zeile") before the report is read, so that the current
// line may lie beyond the report's end; one byte, how many times
// "Nächste Zeile" is pressed after it (255 and more: to the end); then the
// bytes of the report file.

#include "FuzzSession.h"

using namespace varitim;
using namespace varitim::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    const int linesBefore = input.Byte() % 16;
    const int steps = input.Byte();
    const std::filesystem::path path = ScratchFolder() / "report.txt";
    WriteFileBytes(path, input.Rest());

    Session session;
    for (int i = 0; i < linesBefore; ++i) {
        session.Run(ControlId::NewLineCopy);
        session.Run(ControlId::NextLine);
    }
    session.fake.Choose(path);
    session.Run(ControlId::ReadFile);
    if (session.dlg.Report().m_targetFile != path) return 0;  // refused: the editor keeps what it had

    for (int i = 0; i < steps && session.dlg.Report().m_currentLine < session.dlg.Report().m_lastLine; ++i)
        session.Run(ControlId::NextLine);
    session.SaveAndReadBack();
    return 0;
}
