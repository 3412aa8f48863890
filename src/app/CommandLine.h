#pragma once

#include <QString>
#include <QStringList>

// The program's command line: `varitim-creator [BERICHT]`, `--help`,
// `--version`. Qt's own options (-platform and the like) are taken out by
// QApplication before this sees the arguments.

namespace varitim {

struct CommandLine {
    enum class Action { Run, Help, Version, UsageError };
    Action action = Action::Run;
    QString report;  // the report to read at start; empty: none
    QString error;   // UsageError: what was wrong
};

// The arguments without the program's name.
CommandLine ParseCommandLine(const QStringList& arguments);

// Whether a name (without its dashes, "=value" allowed) is an option of Qt's own.
bool IsQtOption(const char* name);

// What --help prints, in German.
QString HelpText();
// What --version prints.
QString VersionText();
// The usage line printed with a usage error.
QString UsageLine();

}  // namespace varitim
