#include "common/dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QGridLayout>
#include <QMessageBox>
#include <QSpacerItem>
#include <QStyle>

namespace dialogs {

namespace {

Dialogs* g_installed = nullptr;

QString& defaultTitleSlot()
{
    static QString title;
    return title;
}

QString titleOr(const QString& title) { return title.isEmpty() ? defaultTitle() : title; }

} // namespace

void setDefaultTitle(const QString& title) { defaultTitleSlot() = title; }

QString defaultTitle()
{
    return defaultTitleSlot().isEmpty() ? QGuiApplication::applicationDisplayName() : defaultTitleSlot();
}

int TitleWidth(const QString& title, const QWidget* window)
{
    QFont font = window ? window->font() : QApplication::font();
    font.setBold(true);
    const QStyle* style = window ? window->style() : QApplication::style();
    // The window manager's bar: an icon and three buttons, each about a bar's height wide.
    const int bar = style->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, window);
    return QFontMetrics(font).horizontalAdvance(title) + 4 * bar + 16;
}

void FitTitle(QMessageBox& box)
{
    // The box sizes itself to its layout on showing: a spacer as wide as the title needs keeps
    // it from narrowing below that.
    if (auto* grid = qobject_cast<QGridLayout*>(box.layout()))
        grid->addItem(new QSpacerItem(TitleWidth(box.windowTitle(), &box), 0, QSizePolicy::Minimum, QSizePolicy::Fixed),
                      grid->rowCount(), 0, 1, grid->columnCount());
}

namespace {

int execBox(QWidget* parent, QMessageBox::Icon icon, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons, QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(icon, title, text, buttons, parent);
    box.setDefaultButton(defaultButton);
    FitTitle(box);
    return box.exec();
}

} // namespace

void QtDialogs::message(QWidget* parent, MessageKind kind, const QString& title, const QString& text)
{
    const QMessageBox::Icon icon = kind == MessageKind::Warning ? QMessageBox::Warning
                                   : kind == MessageKind::Error ? QMessageBox::Critical
                                                                : QMessageBox::Information;
    execBox(parent, icon, titleOr(title), text, QMessageBox::Ok, QMessageBox::Ok);
}

bool QtDialogs::question(QWidget* parent, MessageKind kind, const QString& title, const QString& text)
{
    const bool warning = kind == MessageKind::WarningOkCancel || kind == MessageKind::WarningOkCancelDefaultCancel ||
                         kind == MessageKind::WarningYesNo || kind == MessageKind::WarningYesNoDefaultNo;
    const bool okCancel = kind == MessageKind::WarningOkCancel || kind == MessageKind::WarningOkCancelDefaultCancel ||
                          kind == MessageKind::QuestionOkCancel;
    const QMessageBox::StandardButton yes = okCancel ? QMessageBox::Ok : QMessageBox::Yes;
    const QMessageBox::StandardButton no = okCancel ? QMessageBox::Cancel : QMessageBox::No;
    const QMessageBox::Icon icon = warning                           ? QMessageBox::Warning
                                   : kind == MessageKind::PlainYesNo ? QMessageBox::NoIcon
                                                                     : QMessageBox::Question;
    const bool defaultNo =
        kind == MessageKind::WarningOkCancelDefaultCancel || kind == MessageKind::WarningYesNoDefaultNo;
    const int answer = execBox(parent, icon, titleOr(title), text, yes | no, defaultNo ? no : yes);
    return answer == yes;
}

QString QtDialogs::openFileName(QWidget* parent, const FileRequest& request)
{
    return QFileDialog::getOpenFileName(parent, request.caption, request.directory, request.filter);
}

QStringList QtDialogs::openFileNames(QWidget* parent, const FileRequest& request)
{
    return QFileDialog::getOpenFileNames(parent, request.caption, request.directory, request.filter);
}

QString QtDialogs::saveFileName(QWidget* parent, const FileRequest& request)
{
    return saveFile(parent, request).fileName;
}

SaveChoice QtDialogs::saveFile(QWidget* parent, const FileRequest& request)
{
    QFileDialog dialog(parent, request.caption, request.directory, request.filter);
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setFileMode(QFileDialog::AnyFile);
    dialog.setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.defaultSuffix.isEmpty())
        dialog.setDefaultSuffix(request.defaultSuffix);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return {dialog.selectedFiles().first(), int(dialog.nameFilters().indexOf(dialog.selectedNameFilter())) + 1};
}

std::optional<QFont> QtDialogs::chooseFont(QWidget* parent, const QFont& initial)
{
    bool ok = false;
    const QFont font = QFontDialog::getFont(&ok, initial, parent);
    if (!ok)
        return std::nullopt;
    return font;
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

bool askPlainYesNo(const QString& text, QWidget* parent, const QString& title)
{
    return current().question(parent, MessageKind::PlainYesNo, title, text);
}

QString openFileName(const FileRequest& request, QWidget* parent) { return current().openFileName(parent, request); }

QStringList openFileNames(const FileRequest& request, QWidget* parent)
{
    return current().openFileNames(parent, request);
}

QString saveFileName(const FileRequest& request, QWidget* parent) { return current().saveFileName(parent, request); }

std::optional<QFont> chooseFont(const QFont& initial, QWidget* parent) { return current().chooseFont(parent, initial); }

bool confirmReplace(const QString& fileName, QWidget* parent, const QString& title)
{
    const QString text = QCoreApplication::translate("QFileDialog", "%1 already exists.\nDo you want to replace it?")
                             .arg(QFileInfo(fileName).fileName());
    return current().question(parent, MessageKind::WarningYesNoDefaultNo, title, text);
}

} // namespace dialogs
