#include "common/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMessageBox>

namespace dialogs {

namespace {

Dialogs* g_installed = nullptr;

QString& defaultTitleSlot()
{
    static QString title;
    return title;
}

QString titleOr(const QString& title)
{
    return title.isEmpty() ? defaultTitle() : title;
}

} // namespace

void setDefaultTitle(const QString& title) { defaultTitleSlot() = title; }

QString defaultTitle()
{
    return defaultTitleSlot().isEmpty() ? QGuiApplication::applicationDisplayName() : defaultTitleSlot();
}

void QtDialogs::message(QWidget* parent, MessageKind kind, const QString& title,
                        const QString& text)
{
    const QString t = titleOr(title);
    switch (kind) {
    case MessageKind::Warning:
        QMessageBox::warning(parent, t, text);
        break;
    case MessageKind::Error:
        QMessageBox::critical(parent, t, text);
        break;
    default:
        QMessageBox::information(parent, t, text);
        break;
    }
}

bool QtDialogs::question(QWidget* parent, MessageKind kind, const QString& title,
                         const QString& text)
{
    if (kind == MessageKind::WarningOkCancel || kind == MessageKind::WarningOkCancelDefaultCancel ||
        kind == MessageKind::WarningYesNo || kind == MessageKind::WarningYesNoDefaultNo) {
        const bool ok = kind != MessageKind::WarningYesNo && kind != MessageKind::WarningYesNoDefaultNo;
        QMessageBox box(QMessageBox::Warning, titleOr(title), text,
                        ok ? QMessageBox::Ok | QMessageBox::Cancel : QMessageBox::Yes | QMessageBox::No, parent);
        if (kind == MessageKind::WarningOkCancelDefaultCancel)
            box.setDefaultButton(QMessageBox::Cancel);
        else if (kind == MessageKind::WarningYesNoDefaultNo)
            box.setDefaultButton(QMessageBox::No);
        else
            box.setDefaultButton(ok ? QMessageBox::Ok : QMessageBox::Yes);
        return box.exec() == (ok ? QMessageBox::Ok : QMessageBox::Yes);
    }
    if (kind == MessageKind::QuestionOkCancel)
        return QMessageBox::question(parent, titleOr(title), text,
                                     QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok)
            == QMessageBox::Ok;
    return QMessageBox::question(parent, titleOr(title), text,
                                 QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

QString QtDialogs::openFileName(QWidget* parent, const FileRequest& request)
{
    return QFileDialog::getOpenFileName(parent, request.caption, request.directory,
                                        request.filter);
}

QStringList QtDialogs::openFileNames(QWidget* parent, const FileRequest& request)
{
    return QFileDialog::getOpenFileNames(parent, request.caption, request.directory,
                                         request.filter);
}

QString QtDialogs::saveFileName(QWidget* parent, const FileRequest& request)
{
    QFileDialog dialog(parent, request.caption, request.directory, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

Dialogs& current()
{
    static QtDialogs standard;
    return g_installed ? *g_installed : standard;
}

Dialogs* install(Dialogs* dialogs)
{
    Dialogs* previous = g_installed;
    g_installed = dialogs;
    return previous;
}

void information(const QString& text, QWidget* parent, const QString& title)
{
    current().message(parent, MessageKind::Information, title, text);
}

void warning(const QString& text, QWidget* parent, const QString& title)
{
    current().message(parent, MessageKind::Warning, title, text);
}

void error(const QString& text, QWidget* parent, const QString& title)
{
    current().message(parent, MessageKind::Error, title, text);
}

bool askYesNo(const QString& text, QWidget* parent, const QString& title)
{
    return current().question(parent, MessageKind::QuestionYesNo, title, text);
}

bool askOkCancel(const QString& text, QWidget* parent, const QString& title)
{
    return current().question(parent, MessageKind::QuestionOkCancel, title, text);
}

QString openFileName(const FileRequest& request, QWidget* parent)
{
    return current().openFileName(parent, request);
}

QStringList openFileNames(const FileRequest& request, QWidget* parent)
{
    return current().openFileNames(parent, request);
}

QString saveFileName(const FileRequest& request, QWidget* parent)
{
    return current().saveFileName(parent, request);
}

} // namespace dialogs
