#include "app/CommandLine.h"

#include "app/QtText.h"
#include "editor/ReportEditorDlg.h"

namespace varitim {

CommandLine ParseCommandLine(const QStringList& arguments) {
    CommandLine line;
    bool onlyFiles = false;  // after "--", a name that begins with "-" is a file
    for (const QString& argument : arguments) {
        if (!onlyFiles && argument == u"--") {
            onlyFiles = true;
        } else if (!onlyFiles && (argument == u"--help" || argument == u"-h")) {
            return {CommandLine::Action::Help, {}, {}};
        } else if (!onlyFiles && argument == u"--version") {
            return {CommandLine::Action::Version, {}, {}};
        } else if (!onlyFiles && argument.startsWith(u'-') && argument != u"-") {
            return {CommandLine::Action::UsageError, {}, QStringLiteral("unbekannte Option: ") + argument};
        } else if (!line.report.isEmpty()) {
            return {CommandLine::Action::UsageError, {}, QStringLiteral("nur ein Bericht kann gelesen werden")};
        } else {
            line.report = argument;
        }
    }
    return line;
}

bool IsQtOption(const char* name) {
    static const char* const kQtOptions[] = {
        "platform", "platformpluginpath", "platformtheme", "plugin", "qwindowgeometry", "qwindowicon",
        "qwindowtitle", "reverse", "session", "style", "stylesheet", "widgetcount", "display", "geometry", "title",
        "name", "nograb", "dograb", "sync", "qmljsdebugger", "testability",
    };
    const QByteArray option = QByteArray(name).split('=').front();
    for (const char* known : kQtOptions)
        if (option == known) return true;
    return false;
}

QString UsageLine() { return QStringLiteral("Aufruf: varitim-creator [--help] [--version] [BERICHT]"); }

QString HelpText() {
    return UsageLine() + QStringLiteral(
        "\n\n"
        "Schreibt und bearbeitet Varitim-Berichte: die Zeitpunkte der Minima und\n"
        "Maxima veränderlicher Sterne, eine Zeile je Beobachtung.\n\n"
        "  BERICHT     liest den Bericht beim Start, wie \"Varitim-Datei lesen\"\n"
        "  --help      zeigt diese Hilfe\n"
        "  --version   zeigt die Version\n");
}

QString VersionText() { return FromU16(kWindowTitle); }

}  // namespace varitim
