/*
 * Answers the program's message boxes, file dialogs and font dialogs in tests. While an instance
 * lives it is the installed dialogs object, and its destructor reinstalls whatever install
 * returned when it was built. Every dialog goes through show, which records it and runs whileOpen.
 * Questions, file dialogs and font dialogs then take their answer from the front of their own
 * queue, or from a default once that queue is empty. filterShows stands apart: it matches a file
 * name against a dialog filter's wildcard patterns.
 */
#include "tests/support/scripted_dialogs.h"

#include <QRegularExpression>

#include <utility>

namespace testsupport {

bool filterShows(const QString& filter, const QString& fileName)
{
    // Filter lines are separated by ";;". Only the text inside a line's last parentheses is read
    // as patterns, so "Images (*.png *.jpg)" gives "*.png" and "*.jpg". A line with no such pair
    // is used whole as its patterns.
    for (const QString& line : filter.split(QStringLiteral(";;"))) {
        const qsizetype open = line.lastIndexOf(QLatin1Char('('));
        const qsizetype close = line.lastIndexOf(QLatin1Char(')'));
        const QString patterns = open >= 0 && close > open ? line.mid(open + 1, close - open - 1) : line;
        // Any single pattern that matches the whole name, ignoring case, is enough. An empty
        // filter splits into one empty line with no patterns and so shows nothing.
        for (const QString& pattern : patterns.split(QLatin1Char(' '), Qt::SkipEmptyParts))
            if (QRegularExpression::fromWildcard(pattern, Qt::CaseInsensitive).match(fileName).hasMatch())
                return true;
    }
    return false;
}

ScriptedDialogs::ScriptedDialogs() : previous_(dialogs::install(this)) {}

ScriptedDialogs::~ScriptedDialogs() { dialogs::install(previous_); }

void ScriptedDialogs::answerQuestions(std::initializer_list<bool> answers)
{
    questions_.insert(questions_.end(), answers.begin(), answers.end());
}

void ScriptedDialogs::answerFiles(std::initializer_list<QString> names)
{
    files_.insert(files_.end(), names.begin(), names.end());
}

void ScriptedDialogs::answerFilters(std::initializer_list<int> indexes)
{
    filters_.insert(filters_.end(), indexes.begin(), indexes.end());
}

int ScriptedDialogs::count(Kind kind) const
{
    int n = 0;
    for (const Shown& s : shown_)
        n += s.kind == kind ? 1 : 0;
    return n;
}

int ScriptedDialogs::messageCount() const
{
    return count(Kind::Information) + count(Kind::Warning) + count(Kind::Error);
}

QStringList ScriptedDialogs::texts(Kind kind) const
{
    QStringList result;
    for (const Shown& s : shown_)
        if (s.kind == kind)
            result << s.text;
    return result;
}

void ScriptedDialogs::message(QWidget*, dialogs::MessageKind kind, const QString& title, const QString& text)
{
    Kind k = Kind::Information;
    if (kind == dialogs::MessageKind::Warning)
        k = Kind::Warning;
    else if (kind == dialogs::MessageKind::Error)
        k = Kind::Error;
    show({k, title, text, {}});
}

bool ScriptedDialogs::question(QWidget*, dialogs::MessageKind kind, const QString& title, const QString& text)
{
    Kind k = Kind::QuestionYesNo;
    if (kind == dialogs::MessageKind::QuestionOkCancel)
        k = Kind::QuestionOkCancel;
    else if (kind == dialogs::MessageKind::WarningOkCancel)
        k = Kind::WarningOkCancel;
    else if (kind == dialogs::MessageKind::WarningOkCancelDefaultCancel)
        k = Kind::WarningOkCancelDefaultCancel;
    else if (kind == dialogs::MessageKind::WarningYesNo)
        k = Kind::WarningYesNo;
    else if (kind == dialogs::MessageKind::PlainYesNo)
        k = Kind::PlainYesNo;
    else if (kind == dialogs::MessageKind::WarningYesNoDefaultNo)
        k = Kind::WarningYesNoDefaultNo;
    show({k, title, text, {}});
    // Unscripted questions get defaultQuestionAnswer, which is true unless the test changes it.
    if (questions_.empty())
        return defaultQuestionAnswer;
    const bool answer = questions_.front();
    questions_.pop_front();
    return answer;
}

void ScriptedDialogs::show(Shown shown)
{
    shown_.append(std::move(shown));
    if (whileOpen)
        whileOpen();
}

QString ScriptedDialogs::nextFile()
{
    // An empty defaultFileName makes every unscripted file dialog read as cancelled.
    if (files_.empty())
        return defaultFileName;
    QString name = files_.front();
    files_.pop_front();
    return name;
}

QString ScriptedDialogs::openFileName(QWidget*, const dialogs::FileRequest& request)
{
    show({Kind::Open, {}, request.caption, request});
    return nextFile();
}

QStringList ScriptedDialogs::openFileNames(QWidget*, const dialogs::FileRequest& request)
{
    show({Kind::OpenMany, {}, request.caption, request});
    const QString name = nextFile();
    // One scripted name may hold several files separated by newlines: "a.txt\nb.txt" gives two
    // names. An empty name, meaning cancelled, gives an empty list rather than one empty entry.
    return name.isEmpty() ? QStringList() : name.split(QLatin1Char('\n'));
}

QString ScriptedDialogs::saveFileName(QWidget*, const dialogs::FileRequest& request)
{
    show({Kind::Save, {}, request.caption, request});
    return nextFile();
}

dialogs::SaveChoice ScriptedDialogs::saveFile(QWidget* parent, const dialogs::FileRequest& request)
{
    const QString name = saveFileName(parent, request);
    // The filter index is 1-based, and without a queued one the first filter is chosen. A queued
    // index is consumed even when the save is cancelled, and a cancelled save (empty name) always
    // reports filter 0.
    int filter = 1;
    if (!filters_.empty()) {
        filter = filters_.front();
        filters_.pop_front();
    }
    return {name, name.isEmpty() ? 0 : filter};
}

void ScriptedDialogs::answerFonts(std::initializer_list<std::optional<QFont>> fonts)
{
    fonts_.insert(fonts_.end(), fonts);
}

std::optional<QFont> ScriptedDialogs::chooseFont(QWidget*, const QFont& initial)
{
    show({Kind::Font, {}, {}, {}, initial});
    // With no queued font the dialog counts as cancelled, and the initial font is not returned.
    if (fonts_.empty())
        return std::nullopt;
    std::optional<QFont> font = fonts_.front();
    fonts_.pop_front();
    return font;
}

} // namespace testsupport
