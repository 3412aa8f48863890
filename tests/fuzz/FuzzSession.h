#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "editor/ReportEditorDlg.h"
#include "support/FakeServices.h"

// What the fuzz targets share: reading a fuzz input as bytes and texts, the
// editor on the scripted fake window, and the invariants that every target
// asserts. A broken invariant prints what broke and aborts, which the fuzzer
// records as a finding and the replay test as a failure.

namespace varitim::fuzz {

// The invariants, by name (printed with every failure).
inline constexpr std::string_view kLineLength = "no table line exceeds 899 bytes";
inline constexpr std::string_view kCurrentLine = "4 <= current line <= 199";
inline constexpr std::string_view kLastLine = "2 <= last line <= 199";
inline constexpr std::string_view kReadsBack = "what is saved reads back to the same table";
inline constexpr std::string_view kJdHel = "JD hel keeps its field or gets a finite value within 0.006 d of the JD";
inline constexpr std::string_view kOneSecond = "every command ends within a second";

inline constexpr std::size_t kMaxBuiltLineBytes = 899;

[[noreturn]] void Fail(std::string_view invariant, const std::string& detail);
// The detail (a callable answering the text) is made only when the invariant broke.
template <class Detail>
void Require(bool holds, std::string_view invariant, Detail&& detail) {
    if (!holds) Fail(invariant, detail());
}

// A fuzz input taken apart front to back. A text runs to the next NUL byte
// (or the end); its bytes are UTF-8 where they form UTF-8 (a surrogate may be
// written on its own, as three bytes) and Windows-1252 otherwise, so that
// every character a control can hold is reachable. An exhausted input gives
// zero bytes and empty texts.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : m_rest(reinterpret_cast<const char*>(data), size) {}
    bool Empty() const { return m_rest.empty(); }
    std::uint8_t Byte();
    std::u16string Text();
    std::string_view Rest();

private:
    std::string_view m_rest;
};

// Writes what Input reads: the seed corpora are made with it.
class InputWriter {
public:
    InputWriter& Byte(std::uint8_t byte);
    InputWriter& Text(std::u16string_view text);
    InputWriter& Bytes(std::string_view bytes);
    const std::string& Data() const { return m_data; }

private:
    std::string m_data;
};

// A folder of this process under the system's temporary folder, removed at exit.
const std::filesystem::path& ScratchFolder();
void WriteFileBytes(const std::filesystem::path& path, std::string_view bytes);

// Printable form of a text for failure messages.
std::string Printable(std::u16string_view text);
std::string Printable(std::string_view bytes);

// The editor after start-up on the scripted fake window. Every command runs
// through Run (or Save), which times it and checks the editor's state after it.
class Session {
public:
    Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    // Presses a command button.
    void Run(ControlId command);
    // "Änderungen prüfen und speichern"; answers whether the report reached the disk.
    bool Save();
    // Saves into the chosen file, which must succeed, reads the file into a
    // new editor and compares the tables.
    void SaveAndReadBack();

    // Runs any step of the editor under the time limit, with the state check after it.
    template <class Step>
    void Timed(std::string_view what, Step&& step) {
        const auto started = Now();
        step();
        CheckDuration(what, started);
        CheckState(what);
    }
    void CheckState(std::string_view after) const;

    testing::FakeServices fake;
    CReportEditorDlg dlg{fake};

private:
    static std::int64_t Now();
    static void CheckDuration(std::string_view what, std::int64_t started);
};

std::string CommandName(ControlId command);

}  // namespace varitim::fuzz
