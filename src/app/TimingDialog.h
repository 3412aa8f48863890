#pragma once

#include <QDialog>
#include <QPointer>
#include <QString>

#include <functional>
#include <optional>
#include <vector>

#include "editor/PlatformServices.h"
#include "timing/MinimumTiming.h"
#include "timing/Photometry.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QThread;

namespace varitim {

class FoldPlot;
class LightCurvePlot;

// The dialog "Minimum aus Messreihe": a photometry file, the window of the
// evaluation dragged on its light curve, both methods of the timing library
// computed off the window's thread, and the proposed result to take over.
class TimingDialog : public QDialog {
    Q_OBJECT
public:
    // Answers the file to read; empty when the observer cancels. The default
    // asks with a file dialog; tests answer in its place.
    using FileChooser = std::function<QString(QWidget* owner)>;
    // Answers whether a value column is magnitudes (true) or flux (false) when
    // no name says which; nothing when the observer cancels.
    using KindQuestion = std::function<std::optional<bool>(QWidget* owner, const QString& column)>;
    // Shows a refusal; the default is a message box.
    using RefusalShower = std::function<void(QWidget* owner, const QString& text)>;

    explicit TimingDialog(const TimingDialogRequest& request, QWidget* parent = nullptr);
    ~TimingDialog() override;

    void SetFileChooser(FileChooser chooser) { m_chooser = std::move(chooser); }
    void SetKindQuestion(KindQuestion question) { m_kindQuestion = std::move(question); }
    void SetRefusalShower(RefusalShower shower) { m_refusalShower = std::move(shower); }

    // Reads a photometry file; answers whether it was taken.
    bool LoadFile(const QString& path);
    // What "Übernehmen" hands to the form; nothing before a result.
    const std::optional<TimingChoice>& Choice() const { return m_choice; }
    // Whether a computation is still running.
    bool Busy() const { return m_running > 0; }

    LightCurvePlot* Plot() const { return m_plot; }
    QPushButton* TakeOverButton() const { return m_takeOver; }

signals:
    // A computation finished and its results are shown.
    void ResultsShown();

private:
    void ChooseFile();
    void Recompute();
    void ResetWindow();
    timing::TimingRequest CurrentRequest() const;
    struct Outcome;
    void ShowOutcome(int generation, const Outcome& outcome);

    TimingDialogRequest m_request;
    FileChooser m_chooser;
    KindQuestion m_kindQuestion;
    RefusalShower m_refusalShower;
    std::optional<timing::Photometry> m_photometry;
    timing::ValueKind m_kind = timing::ValueKind::Magnitude;
    std::optional<TimingChoice> m_choice;
    int m_generation = 0;
    int m_running = 0;
    std::vector<QPointer<QThread>> m_threads;

    QLineEdit* m_path = nullptr;
    QLabel* m_fileInfo = nullptr;
    LightCurvePlot* m_plot = nullptr;
    FoldPlot* m_folds = nullptr;
    QComboBox* m_extremum = nullptr;
    QComboBox* m_foldCount = nullptr;
    QComboBox* m_valueKind = nullptr;
    QComboBox* m_method = nullptr;
    QCheckBox* m_muTyped = nullptr;
    QLineEdit* m_mu = nullptr;
    QLabel* m_kvwText = nullptr;
    QLabel* m_fitText = nullptr;
    QLabel* m_warning = nullptr;
    QLabel* m_proposal = nullptr;
    QPushButton* m_takeOver = nullptr;
};

}  // namespace varitim
