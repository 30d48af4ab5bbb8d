#pragma once
// A scripted stand-in for the message boxes and file dialogs: installs itself for its lifetime,
// records everything that was shown, and answers from queues (then from the defaults).

#include "common/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>
#include <functional>
#include <optional>

namespace testsupport {

// Whether a file dialog with the filter lists the file: one of the patterns of its filters
// matches the name, as the dialog matches them here ("*.*" wants a dot in the name).
bool filterShows(const QString& filter, const QString& fileName);

class ScriptedDialogs : public dialogs::Dialogs {
public:
    enum class Kind {
        Information,
        Warning,
        Error,
        QuestionYesNo,
        PlainYesNo,
        QuestionOkCancel,
        WarningYesNo,
        WarningYesNoDefaultNo,
        WarningOkCancel,
        WarningOkCancelDefaultCancel,
        Open,
        OpenMany,
        Save,
        Font
    };

    struct Shown {
        Kind kind;
        QString title;
        QString text;                 // message or question text; the caption of a file dialog
        dialogs::FileRequest request; // file dialogs only
        QFont font = {};              // font dialogs only: the font it was preset with
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;
    ScriptedDialogs(const ScriptedDialogs&) = delete;
    ScriptedDialogs& operator=(const ScriptedDialogs&) = delete;

    // Answers, used in order; when a queue is empty the default answer is used.
    void answerQuestions(std::initializer_list<bool> answers);
    void answerFiles(std::initializer_list<QString> names); // "" = cancelled
    // The 1-based filter chosen in the next save dialogs (then the first).
    void answerFilters(std::initializer_list<int> indexes);
    // The fonts chosen in the next font dialogs (nullopt = cancelled; then cancelled).
    void answerFonts(std::initializer_list<std::optional<QFont>> fonts);
    bool defaultQuestionAnswer = true;
    QString defaultFileName;
    // Runs in each dialog before it is answered: the time the user takes (a test moves its clock).
    std::function<void()> whileOpen;

    const QList<Shown>& shown() const { return shown_; }
    int count(Kind kind) const;
    int messageCount() const; // information, warning and error boxes
    QStringList texts(Kind kind) const;
    void clear() { shown_.clear(); }

    void message(QWidget* parent, dialogs::MessageKind kind, const QString& title, const QString& text) override;
    bool question(QWidget* parent, dialogs::MessageKind kind, const QString& title, const QString& text) override;
    QString openFileName(QWidget* parent, const dialogs::FileRequest& request) override;
    QStringList openFileNames(QWidget* parent, const dialogs::FileRequest& request) override;
    QString saveFileName(QWidget* parent, const dialogs::FileRequest& request) override;
    dialogs::SaveChoice saveFile(QWidget* parent, const dialogs::FileRequest& request) override;
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override;

private:
    QString nextFile();
    // Records a dialog shown and lets the user's time pass (whileOpen).
    void show(Shown shown);

    QList<Shown> shown_;
    std::deque<bool> questions_;
    std::deque<QString> files_;
    std::deque<int> filters_;
    std::deque<std::optional<QFont>> fonts_;
    dialogs::Dialogs* previous_;
};

} // namespace testsupport
