// The folder import in the real window, against one update of its preview.
//
// "neu aus ALLEN LiKu- Dateien" on a folder of 195 light curves runs the
// new-line and next-line commands once per file, each pushing the whole form
// and rebuilding the preview. The window shows only the final state, so the
// whole import should cost little more than showing the final preview once:
// the target is at most ten times one preview update.
//
// Runs offscreen unless QT_QPA_PLATFORM says otherwise.

#include <benchmark/benchmark.h>

#include <QApplication>
#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

#include "app/ReportEditorWindow.h"
#include "editor/Preview.h"

namespace {

constexpr int kFiles = 195;  // fills the table: lines 4 to 198
constexpr varitim::ControlId kImportButton = varitim::ControlId::FromAllLightCurves;

// A folder of light curves named as observers name them, one date after another.
class LightCurveFolder {
public:
    LightCurveFolder() {
        for (int i = 0; i < kFiles; ++i) {
            QFile file(m_dir.filePath(QStringLiteral("Her_AR_%1_XKW.jpg").arg(57123 + i)));
            if (file.open(QIODevice::WriteOnly)) ++m_count;
        }
    }
    bool ok() const { return m_dir.isValid() && m_count == kFiles; }
    QString anyFile() const { return m_dir.filePath(QStringLiteral("Her_AR_57123_XKW.jpg")); }

private:
    QTemporaryDir m_dir;
    int m_count = 0;
};

LightCurveFolder& Folder() {
    static LightCurveFolder folder;
    return folder;
}

// A fresh window whose file dialog answers with a file of the folder and
// whose message boxes are counted (there should be none).
std::unique_ptr<varitim::ReportEditorWindow> NewWindow(int& messages) {
    auto window = std::make_unique<varitim::ReportEditorWindow>();
    varitim::QtPlatformServices& services = window->Services();
    services.SetFileDialogRunner(
        [](const varitim::QtPlatformServices::FileDialogSetup&, const varitim::FileDialogRequest&) {
            return std::optional<QString>(Folder().anyFile());
        });
    services.SetMessageBoxRunner([&messages](QMessageBox&, const varitim::QtPlatformServices::MessageRequest&) {
        ++messages;
        return QMessageBox::Ok;
    });
    window->show();
    QApplication::processEvents();
    return window;
}

void BM_FolderImport(benchmark::State& state) {
    if (!Folder().ok()) {
        state.SkipWithError("cannot make the light-curve folder");
        return;
    }
    int messages = 0;
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<varitim::ReportEditorWindow> window = NewWindow(messages);
        QPushButton* button = window->Button(kImportButton);
        state.ResumeTiming();

        button->click();

        state.PauseTiming();
        lines = window->Editor().m_lastLine - varitim::kFirstDataLine + 1;
        window.reset();
        state.ResumeTiming();
    }
    state.counters["lines"] = lines;
    state.counters["messages"] = messages;
    if (lines != kFiles) state.SkipWithError("the import did not make one line per file");
}
BENCHMARK(BM_FolderImport)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PreviewUpdate(benchmark::State& state) {
    if (!Folder().ok()) {
        state.SkipWithError("cannot make the light-curve folder");
        return;
    }
    int messages = 0;
    std::unique_ptr<varitim::ReportEditorWindow> window = NewWindow(messages);
    window->Button(kImportButton)->click();
    varitim::QtPlatformServices& services = window->Services();
    const std::u16string preview = window->Editor().m_preview;  // the imported report's preview
    for (auto _ : state) {
        state.PauseTiming();
        services.SetControlText(varitim::ControlId::Preview, u"");
        services.Flush();
        state.ResumeTiming();

        services.SetControlText(varitim::ControlId::Preview, preview);
        services.Flush();
    }
    state.counters["chars"] = static_cast<double>(preview.size());
}
BENCHMARK(BM_PreviewUpdate)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same import without any window: the controls are a map of texts. What
// the import costs apart from the window.
class HeadlessServices final : public varitim::IPlatformServices {
public:
    std::u16string ControlText(varitim::ControlId id) override { return m_texts[id]; }
    void SetControlText(varitim::ControlId id, std::u16string text) override { m_texts[id] = std::move(text); }
    void ReportExchangeFailure(varitim::ControlId, const std::u16string&) override {}
    varitim::MessageAnswer MessageBox(const std::u16string&, const std::u16string&, varitim::MessageButtons,
                                      varitim::MessageIcon) override {
        return varitim::MessageAnswer::Ok;
    }
    std::optional<std::u16string> FileDialog(const varitim::FileDialogRequest&) override {
        return Folder().anyFile().toStdU16String();
    }
    std::vector<std::u16string> ListFolder(const std::filesystem::path& folder) override {
        return m_qt.ListFolder(folder);
    }
    bool OpenWithAssociatedProgram(const std::filesystem::path&) override { return true; }

private:
    std::map<varitim::ControlId, std::u16string> m_texts;
    varitim::QtPlatformServices m_qt{nullptr};
};

void BM_FolderImportWithoutWindow(benchmark::State& state) {
    int lines = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto services = std::make_unique<HeadlessServices>();
        auto editor = std::make_unique<varitim::CReportEditorDlg>(*services);
        editor->OnInitDialog();
        state.ResumeTiming();

        editor->OnFromAllLightCurves();

        state.PauseTiming();
        lines = editor->m_lastLine - varitim::kFirstDataLine + 1;
        editor.reset();
        services.reset();
        state.ResumeTiming();
    }
    if (lines != kFiles) state.SkipWithError("the import did not make one line per file");
}
BENCHMARK(BM_FolderImportWithoutWindow)->Unit(benchmark::kMillisecond)->UseRealTime();

// One rebuild of the preview text of the imported report; the import runs two per file.
void BM_PreviewTextBuild(benchmark::State& state) {
    HeadlessServices services;
    varitim::CReportEditorDlg editor(services);
    editor.OnInitDialog();
    editor.OnFromAllLightCurves();
    for (auto _ : state) benchmark::DoNotOptimize(varitim::BuildPreviewText(editor));
}
BENCHMARK(BM_PreviewTextBuild)->Unit(benchmark::kMicrosecond)->UseRealTime();

// Shows the runs as usual and, at the end, the import's cost in preview updates.
class RatioReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run>& runs) override {
        ConsoleReporter::ReportRuns(runs);
        // One run each, or the mean of repetitions.
        for (const Run& run : runs)
            if (!run.error_occurred && (run.run_type == Run::RT_Iteration || run.aggregate_name == "mean"))
                m_times[run.run_name.function_name] = run.GetAdjustedRealTime();
    }
    void Finalize() override {
        ConsoleReporter::Finalize();
        const auto import = m_times.find("BM_FolderImport");
        const auto preview = m_times.find("BM_PreviewUpdate");
        if (import == m_times.end() || preview == m_times.end() || preview->second <= 0) return;
        std::printf("\nFolder import of %d files: %.3f ms; one preview update: %.3f ms; ratio %.1f (target <= 10)\n",
                    kFiles, import->second, preview->second, import->second / preview->second);
    }

private:
    std::map<std::string, double> m_times;
};

}  // namespace

int main(int argc, char** argv) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    benchmark::Initialize(&argc, argv);
    QApplication app(argc, argv);
    RatioReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
    benchmark::Shutdown();
    return 0;
}
