// The editor among the other programs of the desktop: the command line, files
// dropped onto it, a title that names the report, keys, underlined letters
// and tooltips.

#include <QApplication>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <map>

#include "WindowHarness.h"
#include "app/Application.h"
#include "app/CommandLine.h"
#include "support/ReportText.h"

using namespace varitim;
using namespace varitim::testing;

namespace {

QString WriteReport(const QTemporaryDir& dir, const QString& name) {
    const QString path = dir.filePath(name);
    QFile file(path);
    if (file.open(QIODevice::WriteOnly))
        file.write(QByteArray::fromStdString(kHeaderOnDisk + DataLine({{0, "Her"}, {1, "AR"}, {2, "min"}}, "  \r\n")));
    return path;
}

void Activate(WindowHarness& h) {
    h.window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&h.window));
}

}  // namespace

class DesktopTest : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { SetUpApplication(*qApp); }
    void commandLine_data();
    void commandLine();
    void aReportFromOutsideIsReadAndNamedInTheTitle();
    void aDroppedReportIsRead();
    void everyKeyRunsItsCommand_data();
    void everyKeyRunsItsCommand();
    void everyButtonHasATooltipAndAKeyOfItsOwn();
};

void DesktopTest::commandLine_data() {
    QTest::addColumn<QStringList>("arguments");
    QTest::addColumn<int>("action");
    QTest::addColumn<QString>("report");
    using A = CommandLine::Action;
    QTest::newRow("nothing") << QStringList{} << int(A::Run) << QString();
    QTest::newRow("a report") << QStringList{QStringLiteral("Bericht.txt")} << int(A::Run) << QStringLiteral("Bericht.txt");
    QTest::newRow("help") << QStringList{QStringLiteral("--help")} << int(A::Help) << QString();
    QTest::newRow("-h") << QStringList{QStringLiteral("x.txt"), QStringLiteral("-h")} << int(A::Help) << QString();
    QTest::newRow("version") << QStringList{QStringLiteral("--version")} << int(A::Version) << QString();
    QTest::newRow("unknown") << QStringList{QStringLiteral("--speichern")} << int(A::UsageError) << QString();
    QTest::newRow("two reports") << QStringList{QStringLiteral("a.txt"), QStringLiteral("b.txt")} << int(A::UsageError)
                                 << QString();
    QTest::newRow("a name with a dash after --") << QStringList{QStringLiteral("--"), QStringLiteral("-x.txt")}
                                                 << int(A::Run) << QStringLiteral("-x.txt");
}

void DesktopTest::commandLine() {
    QFETCH(QStringList, arguments);
    QFETCH(int, action);
    QFETCH(QString, report);
    const CommandLine line = ParseCommandLine(arguments);
    QCOMPARE(int(line.action), action);
    QCOMPARE(line.report, report);
    QCOMPARE(line.error.isEmpty(), line.action != CommandLine::Action::UsageError);
}

void DesktopTest::aReportFromOutsideIsReadAndNamedInTheTitle() {
    QTemporaryDir dir;
    const QString path = WriteReport(dir, QStringLiteral("Varitim_2023-10_XKW.txt"));
    WindowHarness h;
    QCOMPARE(h.window.windowTitle(), QStringLiteral("VaritimCreator 0.73"));
    h.window.OpenReport(path);
    QCOMPARE(h.Text(ControlId::Stb), QStringLiteral("Her"));
    QCOMPARE(h.window.windowTitle(), QStringLiteral("VaritimCreator 0.73 \u2013 Varitim_2023-10_XKW.txt"));
    // Typing shows "*" at once; a save takes it away again.
    Activate(h);
    h.Edit(ControlId::Phase)->setFocus();
    QTest::keyClicks(h.Edit(ControlId::Phase), QStringLiteral("x"));
    QCOMPARE(h.window.windowTitle(), QStringLiteral("VaritimCreator 0.73 \u2013 Varitim_2023-10_XKW.txt*"));
    QTest::keyClick(h.Edit(ControlId::Phase), Qt::Key_S, Qt::ControlModifier);
    QCOMPARE(h.window.windowTitle(), QStringLiteral("VaritimCreator 0.73 \u2013 Varitim_2023-10_XKW.txt"));
    QVERIFY(h.unexpectedQuestions.empty());
}

void DesktopTest::aDroppedReportIsRead() {
    QTemporaryDir dir;
    const QString path = WriteReport(dir, QStringLiteral("gezogen.txt"));
    for (const bool unsaved : {false, true}) {
        WindowHarness h;
        if (unsaved) {
            h.Type(ControlId::Remark, QStringLiteral("ungesichert"));
            h.answers = {QMessageBox::No};
        }
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&h.window, &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&h.window, &drop);
        // Over unsaved changes the question comes first, and No keeps them.
        QCOMPARE(h.messages.size(), std::size_t(unsaved ? 1 : 0));
        QCOMPARE(h.Text(ControlId::Stb), unsaved ? QString() : QStringLiteral("Her"));
        QCOMPARE(h.window.windowTitle().endsWith(QStringLiteral("gezogen.txt")), !unsaved);
    }
}

void DesktopTest::everyKeyRunsItsCommand_data() {
    QTest::addColumn<int>("key");
    QTest::addColumn<int>("modifiers");
    QTest::addColumn<QString>("said");  // the first message the command shows
    const int ctrl = int(Qt::ControlModifier);
    QTest::newRow("Ctrl+S") << int(Qt::Key_S) << ctrl << QStringLiteral("Ziel-File nicht festgelegt");
    QTest::newRow("Ctrl+O") << int(Qt::Key_O) << ctrl << QStringLiteral("file dialog: open");
    QTest::newRow("Ctrl+N") << int(Qt::Key_N) << ctrl << QStringLiteral("Varitim_Datum_KSO-Kürzel.txt");
    QTest::newRow("Page Down") << int(Qt::Key_PageDown) << 0
                               << QStringLiteral("Dateiende, das ist die letzte Zeile.\nÄnderungen werden gespeichert");
    QTest::newRow("Page Up") << int(Qt::Key_PageUp) << 0
                             << QStringLiteral("Das ist die erste Zeile mit Daten (Zeile 4).\nDavor geht nicht");
    QTest::newRow("Ctrl+Home") << int(Qt::Key_Home) << ctrl
                               << QStringLiteral("Das bereits die erste Zeile mit Daten (Zeile 4).\nDavor geht nicht");
    QTest::newRow("F1") << int(Qt::Key_F1) << 0 << QStringLiteral("Hilfe");
}

void DesktopTest::everyKeyRunsItsCommand() {
    QFETCH(int, key);
    QFETCH(int, modifiers);
    QFETCH(QString, said);
    // From a single-line field and from the multi-line remark alike.
    for (const ControlId from : {ControlId::StarName, ControlId::Remark}) {
        WindowHarness h;
        Activate(h);
        QWidget* field = h.window.Control(from);
        field->setFocus();
        QTest::keyClick(field, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QString first;
        if (!h.messages.empty())
            first = said == u"Hilfe" ? FromU16(h.messages.front().caption) : h.shown.front().text;
        else if (!h.dialogs.empty())
            first = QStringLiteral("file dialog: ") +
                    (h.dialogs.front().mode == QFileDialog::AcceptOpen ? QStringLiteral("open") : QStringLiteral("save"));
        QCOMPARE(first, said);
    }
    // Ctrl+Alt+Z takes the last step back, here a phase button.
    WindowHarness h;
    Activate(h);
    h.Click(ControlId::PhaseMax);
    QCOMPARE(h.Text(ControlId::Phase), QStringLiteral("max"));
    QTest::keyClick(h.window.Control(ControlId::JdGeo), Qt::Key_Z, Qt::ControlModifier | Qt::AltModifier);
    QCOMPARE(h.Text(ControlId::Phase), QString());
}

void DesktopTest::everyButtonHasATooltipAndAKeyOfItsOwn() {
    WindowHarness h;
    Activate(h);
    std::map<QString, QString> keys;  // key -> button
    for (const ControlInfo& control : kControls) {
        QWidget* widget =
            control.kind == ControlKind::Button ? h.window.Button(control.id) : h.window.Control(control.id);
        QVERIFY2(!widget->toolTip().isEmpty(), control.widget.data());
        if (control.kind != ControlKind::Button) continue;
        auto* button = static_cast<QPushButton*>(widget);
        const QString key = button->shortcut().toString();
        QVERIFY2(!key.isEmpty(), control.widget.data());
        QVERIFY2(keys.emplace(key, button->objectName()).second,
                 qPrintable(key + QStringLiteral(": ") + button->objectName() + QStringLiteral(" and ") + keys[key]));
        // The key presses that button, and only that one.
        WindowHarness fresh;
        Activate(fresh);
        fresh.answers = {QMessageBox::No, QMessageBox::No, QMessageBox::No};
        QSignalSpy clicked(fresh.window.Button(control.id), &QPushButton::clicked);
        QTest::keySequence(fresh.window.Control(ControlId::JdGeo), button->shortcut());
        // An underlined letter presses its button the way a click looks, a moment later.
        QTRY_VERIFY2(clicked.count() == 1, qPrintable(key + QStringLiteral(" on ") + button->objectName()));
    }
    // The fill-down buttons name their column and what they do.
    QCOMPARE(h.window.Button(ControlId::FillCamera)->toolTip(),
             QStringLiteral("Kamera dieser Zeile in alle folgenden Zeilen übernehmen (Alt+7)"));
}

QTEST_MAIN(DesktopTest)
#include "DesktopTest.moc"
