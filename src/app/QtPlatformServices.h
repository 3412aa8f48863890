#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <filesystem>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "editor/PlatformServices.h"

class QLineEdit;
class QPlainTextEdit;
class QUrl;
class QWidget;

namespace varitim {

// The window system as the commands see it, on Qt Widgets.
//
// Pushes are deferred: a command such as the folder import pushes the whole
// form and rebuilds the preview hundreds of times, and putting each of those
// texts into the widgets would cost far more than the command itself. The
// latest pushed text of each control waits in a cache and reaches its widget
// in Flush(), which the window calls when a command returns, and which runs by
// itself before any message box or file dialog shows, so the user always sees
// the form as it stands when asked something. A pull of a control whose text
// is still waiting answers that text, so every pull sees what the last push
// wrote.
class QtPlatformServices final : public IPlatformServices {
public:
    struct MessageRequest {
        std::u16string text;
        std::u16string caption;
        MessageButtons buttons = MessageButtons::Ok;
        MessageIcon icon = MessageIcon::None;
    };
    // Runs a prepared message box and answers the button pressed. The default
    // runs it modally; tests answer in its place.
    using MessageBoxRunner = std::function<QMessageBox::StandardButton(QMessageBox&, const MessageRequest&)>;
    // How a command's file dialog is set up.
    struct FileDialogSetup {
        QFileDialog::AcceptMode acceptMode = QFileDialog::AcceptOpen;
        QFileDialog::FileMode fileMode = QFileDialog::AnyFile;
        QFileDialog::Options options;
        QString defaultSuffix;   // added to a name typed without extension; empty: nothing
        QStringList nameFilters;
        QString directory;       // empty: Qt's choice
    };
    // Shows a file dialog set up so and answers the chosen path, nothing when
    // cancelled. The default shows a QFileDialog modally; tests answer in its place.
    using FileDialogRunner = std::function<std::optional<QString>(const FileDialogSetup&, const FileDialogRequest&)>;
    // Hands a local-file URL to the desktop and answers whether a program
    // took it; tests record it instead.
    using UrlOpener = std::function<bool(const QUrl&)>;

    // `window` owns the message boxes and file dialogs.
    explicit QtPlatformServices(QWidget* window);
    ~QtPlatformServices() override;

    QtPlatformServices(const QtPlatformServices&) = delete;
    QtPlatformServices& operator=(const QtPlatformServices&) = delete;

    // Which part of a text longer than its field the field shows after a push.
    enum class LongText { ShowStart, ShowEnd };

    // The widget that shows a control. A read-only preview shows each report
    // line as one line; a multi-line field takes CR LF for its line breaks.
    void BindLineEdit(ControlId id, QLineEdit* edit, LongText longText = LongText::ShowStart);
    void BindMultiLine(ControlId id, QPlainTextEdit* edit);
    void BindPreview(ControlId id, QPlainTextEdit* preview);

    // Puts every text pushed since the last flush into its widget.
    void Flush();
    // Marks the row of report line `line` in the preview and scrolls it into
    // view; the preview's text stays as it is. No row is marked where the
    // preview has no such line.
    void MarkPreviewLine(int line);
    bool HasPendingUpdates() const;

    void SetMessageBoxRunner(MessageBoxRunner runner) { m_messageBoxRunner = std::move(runner); }
    void SetFileDialogRunner(FileDialogRunner runner) { m_fileDialogRunner = std::move(runner); }
    void SetUrlOpener(UrlOpener opener) { m_urlOpener = std::move(opener); }

    // The folder of the file chosen last in a file dialog during this run.
    const QString& LastFolder() const { return m_lastFolder; }

    // --- IFormControls ---
    std::u16string ControlText(ControlId id) override;
    void SetControlText(ControlId id, std::u16string_view text) override;
    void ReportExchangeFailure(ControlId id, const std::u16string& message) override;

    // --- IPlatformServices ---
    MessageAnswer MessageBox(const std::u16string& text, const std::u16string& caption, MessageButtons buttons,
                             MessageIcon icon = MessageIcon::None) override;
    std::optional<std::u16string> FileDialog(const FileDialogRequest& request) override;
    std::vector<std::u16string> ListFolder(const std::filesystem::path& folder) override;
    bool OpenWithAssociatedProgram(const std::filesystem::path& file) override;

private:
    enum class Kind { LineEdit, MultiLine, Preview };
    struct Control {
        Kind kind = Kind::LineEdit;
        LongText longText = LongText::ShowStart;
        QLineEdit* lineEdit = nullptr;
        QPlainTextEdit* textEdit = nullptr;
        std::u16string pushed;  // exactly as the last push wrote it
        QString shown;          // what the widget held right after that push reached it
        bool pending = false;
        // The preview only: the pushed text its widget shows, and the line
        // marked in it (0: none). Most commands push the preview unchanged,
        // and converting and comparing it again would cost more than the
        // command itself.
        std::u16string applied;
        int markedLine = 0;
    };

    Control& Find(ControlId id);
    void Apply(Control& control);
    QString WidgetText(const Control& control) const;

    QWidget* m_window;
    std::map<ControlId, Control> m_controls;
    QString m_lastFolder;
    MessageBoxRunner m_messageBoxRunner;
    FileDialogRunner m_fileDialogRunner;
    UrlOpener m_urlOpener;
};

// Gives a Qt file dialog the set-up.
void ApplyFileDialogSetup(QFileDialog& dialog, const QtPlatformServices::FileDialogSetup& setup);

// The filter of the commands' file dialogs ("label|pattern|label|pattern|",
// patterns separated by ";") as Qt name filters ("label (pattern pattern)").
QStringList NameFiltersFromFilterText(const std::u16string& filter);

// How a message text shows in a Qt message box: every line break of the
// commands' texts (CR LF, LF CR, LF, CR) becomes one line break.
QString MessageDisplayText(const std::u16string& text);

// How the preview text shows: it holds LF CR LF after each stored line, and
// only CR LF breaks a line, so each report line shows as one line.
QString PreviewDisplayText(const std::u16string& text);

// A path of the file system as Qt names it, and back.
QString ToQString(const std::filesystem::path& path);

}  // namespace varitim
