#pragma once
// Keeps the input controls of a window between runs: one settings value per control, named by
// the dotted path of control names from the window down to the control.
//
// The path follows the logical control tree, not Qt's internal one: a widget whose object name
// starts with "qt_" (the stacked widget inside a QTabWidget, a scroll area's viewport) adds no
// segment of its own, and an unnamed widget (a tab sheet) adds an empty one, so a page on a tab
// is reached as "...PageControl..fmDeviceStatus.edtX".
//
// Stored kinds: date-time edits (OLE date as a double), spin boxes, combo boxes (index),
// editable line edits and memos (the whole text), check boxes, radio groups (a
// widget with an int property "itemIndex"; its item buttons are not stored) and stand-alone
// radio buttons. Not stored, with everything inside them: widgets marked with the tag 1000.
// Not stored: read-only edits and memos, secrets (markSecret, or any masked line edit).
//
// Loading skips a value that cannot be read as its control's type or that the control cannot
// hold (a date outside its range, an OLE day count outside 0100-9999): the control keeps its default and the walk goes on.
//
// Saving writes the whole store or nothing (common/safe_save.h): a failed write leaves the old
// file and raises UserError naming the file and the reason.

#include <QSettings>
#include <QString>

#include <climits>
#include <functional>
#include <memory>
#include <optional>

class IniFileSave;
class QLineEdit;
class QWidget;

namespace settings {

// The tag that keeps a control and everything inside it out of the settings.
inline constexpr int kNoPersistTag = 1000;
// Name of the dynamic property that carries a control's tag.
inline constexpr const char* kTagProperty = "tag";
// Name of the dynamic property that marks a secret edit.
inline constexpr const char* kSecretProperty = "secret";

// Tag 1000: the control and its children are neither saved nor restored.
void setNoPersist(QWidget* w);
// A password, key or token the user types: never stored (a value an earlier run left is removed
// at the next save), shown masked with an eye action that shows it (common/secret_edit.h).
void markSecret(QLineEdit* edit);
bool isSecret(const QWidget* w);

// Writes every stored control below parent; prefix is the window's name (no trailing point).
void SaveControlParams(const QString& prefix, QWidget* parent, QSettings& reg);
// Restores every stored control below parent for which a readable value exists.
void LoadControlParams(const QString& prefix, QWidget* parent, QSettings& reg);

// The value names the walk would use, in walk order (for checks of a window's naming).
QStringList ControlParamNames(const QString& prefix, QWidget* parent);

// The program's settings store positioned on its one key, or nullptr when it cannot be used
// (for loading: unreadable; for saving: not writable). On Linux an INI file under the
// organisation "Quenvald"; on Windows the registry key of the same path.
enum class OpenMode { Load, Save };
std::unique_ptr<QSettings> openParams(OpenMode mode);

// Redirects the store to an INI file (tests); an empty path restores the default.
void setParamsFileOverride(const QString& iniPath);
QString paramsFileOverride();

// Installs an INI file for the life of a scope.
class ScopedParamsFile {
public:
    explicit ScopedParamsFile(const QString& iniPath);
    ~ScopedParamsFile();
    ScopedParamsFile(const ScopedParamsFile&) = delete;
    ScopedParamsFile& operator=(const ScopedParamsFile&) = delete;

private:
    QString previous_;
};

// Calls read() with the store on the program's key, unless it cannot be read or holds nothing
// yet (openParams(OpenMode::Load) gives none): then nothing happens. Inside a LoadTogether
// every read uses the one store it opened.
void readParams(const std::function<void(QSettings&)>& read);
// While one stands, the windows that load their settings read them from one opening of the store:
// the start opens and checks the file once, not once a window.
class LoadTogether {
public:
    LoadTogether();
    ~LoadTogether();
    LoadTogether(const LoadTogether&) = delete;
    LoadTogether& operator=(const LoadTogether&) = delete;

private:
    friend void readParams(const std::function<void(QSettings&)>& read);
    bool opened_ = false;
    std::unique_ptr<QSettings> store_;
    LoadTogether* outer_;
};

// The calling protocol of a window: open the key, walk, release. Nothing happens, silently,
// when the key cannot be used; a save that fails to write raises UserError.
void LoadParams(const QString& prefix, QWidget* window);
void SaveParams(const QString& prefix, QWidget* window);
// Saves the values change() sets on the one key, whole or not at all (as SaveParams).
void saveParamsWith(const std::function<void(QSettings&)>& change);
// While one stands, every save of the program's settings goes into one write of the file, made
// by commit(): the windows that save as they close at the end write the file once. Each save's
// values are taken when it is made. Nothing is written without commit(). (The registry is written
// value by value as ever.)
class SaveTogether {
public:
    SaveTogether();
    ~SaveTogether();
    SaveTogether(const SaveTogether&) = delete;
    SaveTogether& operator=(const SaveTogether&) = delete;

    // Writes what the saves set; a failure raises UserError as a save does.
    void commit();

private:
    friend void saveParamsWith(const std::function<void(QSettings&)>& change);
    std::unique_ptr<IniFileSave> file_;
    SaveTogether* outer_;
};

// The registry's way of saving (Windows): change() writes on the store openParams(Save) gave,
// already on the key, value by value, and the store is flushed.
void saveInPlace(QSettings& opened, const std::function<void(QSettings&)>& change);

// A stored integer within min..max; none when missing, unreadable or outside.
std::optional<int> readStoredInt(QSettings& reg, const QString& key, int min = INT_MIN, int max = INT_MAX);

} // namespace settings
