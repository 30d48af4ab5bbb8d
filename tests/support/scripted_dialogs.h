#pragma once
// A scripted stand-in for the message boxes and file dialogs: installs itself for its lifetime,
// records everything that was shown, and answers from queues (then from the defaults).

#include "common/dialogs.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

namespace testsupport {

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
        Save
    };

    struct Shown {
        Kind kind;
        QString title;
        QString text;                 // message or question text; the caption of a file dialog
        dialogs::FileRequest request; // file dialogs only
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
    bool defaultQuestionAnswer = true;
    QString defaultFileName;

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

private:
    QString nextFile();

    QList<Shown> shown_;
    std::deque<bool> questions_;
    std::deque<QString> files_;
    std::deque<int> filters_;
    dialogs::Dialogs* previous_;
};

} // namespace testsupport
