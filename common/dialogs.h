#pragma once
// Message boxes and file dialogs of both programs behind one small interface, so that tests can
// install a scripted implementation that records what was shown and gives the answers.

#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>

class QDialog;
class QFileDialog;
class QMessageBox;
class QWidget;

namespace dialogs {

// Questions with a warning icon; the first button is the default one unless the kind names
// another (Cancel, No).
enum class MessageKind {
    Information,
    Warning,
    Error,
    QuestionYesNo,
    // Yes and No in a box without an icon.
    PlainYesNo,
    QuestionOkCancel,
    WarningYesNo,
    WarningYesNoDefaultNo,
    WarningOkCancel,
    WarningOkCancelDefaultCancel
};

// The filter line of every file dialog that offers all files: "*" (not "*.*", which hides the
// files without an extension on every platform but Windows).
inline const QString kAllFilesFilter = QStringLiteral("Все файлы (*)");

// What a file dialog is asked for. An empty result means the user cancelled.
struct FileRequest {
    QString caption;
    QString directory;     // start folder or a proposed file name
    QString filter;        // Qt filter text, e.g. "Текстовые файлы (*.txt);;Все файлы (*)"
    QString defaultSuffix; // appended to a typed name without a suffix (save only)
    // Save only: the dialog asks before replacing an existing file. Off where the caller ends
    // the name itself, and asks about the name it writes (confirmReplace).
    bool confirmOverwrite = true;
};

// What a save dialog gives: the file (empty when cancelled) and the 1-based index of the filter
// chosen (0 when cancelled).
struct SaveChoice {
    QString fileName;
    int filterIndex = 0;
};

class Dialogs {
public:
    virtual ~Dialogs() = default;

    // An empty title means the application's display name.
    virtual void message(QWidget* parent, MessageKind kind, const QString& title, const QString& text) = 0;
    // Questions: true for "Yes" (resp. "OK"), false for "No" (resp. "Cancel") or a closed box.
    virtual bool question(QWidget* parent, MessageKind kind, const QString& title, const QString& text) = 0;
    virtual QString openFileName(QWidget* parent, const FileRequest& request) = 0;
    virtual QStringList openFileNames(QWidget* parent, const FileRequest& request) = 0;
    virtual QString saveFileName(QWidget* parent, const FileRequest& request) = 0;
    // The file to save with the filter chosen; by default the first filter.
    virtual SaveChoice saveFile(QWidget* parent, const FileRequest& request)
    {
        const QString name = saveFileName(parent, request);
        return {name, name.isEmpty() ? 0 : 1};
    }
    // A font dialog preset with `initial`: the font chosen, nothing when cancelled.
    virtual std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) = 0;
};

// The file dialog of QtDialogs for a request: Qt's own dialog (a system's dialog speaks the
// system's language, not the program's) at request.directory with request.filter, whose list
// gives sizes and dates in the program's language (the default locale) where Qt's file model
// gives them in the system's, and names a file's type from its name without reading the file.
// The caller sets the modes.
std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const FileRequest& request);

// QMessageBox and QFileDialog (makeFileDialog).
class QtDialogs : public Dialogs {
public:
    void message(QWidget* parent, MessageKind kind, const QString& title, const QString& text) override;
    bool question(QWidget* parent, MessageKind kind, const QString& title, const QString& text) override;
    QString openFileName(QWidget* parent, const FileRequest& request) override;
    QStringList openFileNames(QWidget* parent, const FileRequest& request) override;
    QString saveFileName(QWidget* parent, const FileRequest& request) override;
    SaveChoice saveFile(QWidget* parent, const FileRequest& request) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;

private:
    // An open dialog in a QFileDialog::FileMode: the files chosen, none when cancelled.
    static QStringList openFiles(QWidget* parent, const FileRequest& request, int fileMode);
};

// The width a window needs for its title to stand whole in the window manager's title bar: the
// title in the window's font made bold, and room for the bar's icon and buttons.
int TitleWidth(const QString& title, const QWidget* window = nullptr);
// Keeps a message box at least as wide as its title needs (QtDialogs' boxes all are).
void FitTitle(QMessageBox& box);

// The implementation in use: the installed one, else a process-wide QtDialogs. Each dialog shown
// through it is heard by the open listener (setOpenListener).
Dialogs& current();
// Installs an implementation (not owned; nullptr restores the default) and returns the
// previous one (nullptr when it was the default).
Dialogs* install(Dialogs* dialogs);

// Told on the thread of the dialogs when the first dialog of current() opens (true) and when the
// last one open closes again (false), so that the time a user takes to answer counts apart. One
// listener: a second call replaces the first; an empty function stops it.
using OpenListener = std::function<void(bool open)>;
void setOpenListener(OpenListener listener);

// Installs an implementation for the life of a scope and restores the previous one.
class ScopedDialogs {
public:
    explicit ScopedDialogs(Dialogs& dialogs) : previous_(install(&dialogs)) {}
    ~ScopedDialogs() { install(previous_); }
    ScopedDialogs(const ScopedDialogs&) = delete;
    ScopedDialogs& operator=(const ScopedDialogs&) = delete;

private:
    Dialogs* previous_;
};

// The caption of boxes that have no title of their own: the application's title once the
// program has set it, else the application's display name.
void setDefaultTitle(const QString& title);
QString defaultTitle();

// Shorthands through current(); parent may be nullptr, title empty for the default.
void information(const QString& text, QWidget* parent = nullptr, const QString& title = {});
void warning(const QString& text, QWidget* parent = nullptr, const QString& title = {});
void error(const QString& text, QWidget* parent = nullptr, const QString& title = {});
bool askYesNo(const QString& text, QWidget* parent = nullptr, const QString& title = {});
bool askOkCancel(const QString& text, QWidget* parent = nullptr, const QString& title = {});
// Yes and No without an icon.
bool askPlainYesNo(const QString& text, QWidget* parent = nullptr, const QString& title = {});
QString openFileName(const FileRequest& request, QWidget* parent = nullptr);
QStringList openFileNames(const FileRequest& request, QWidget* parent = nullptr);
QString saveFileName(const FileRequest& request, QWidget* parent = nullptr);
std::optional<QFont> chooseFont(const QFont& initial, QWidget* parent = nullptr);
// The question a save dialog asks before replacing an existing file, in the file dialog's own
// words: true to replace it.
bool confirmReplace(const QString& fileName, QWidget* parent = nullptr, const QString& title = {});

// Runs one of the program's own forms modally and returns its result. As for the dialogs above,
// the user's input that waits to be delivered when it opens is dropped: Enter pressed with the
// click that opens it does not accept it.
int exec(QDialog& dialog);

} // namespace dialogs
