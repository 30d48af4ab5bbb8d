#include "common/dialogs.h"

#include "common/input_gate.h"

#include <QApplication>
#include <QDialog>
#include <QFileDialog>
#include <QFileIconProvider>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontDialog>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QLocale>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QScreen>
#include <QSpacerItem>
#include <QStyle>
#include <QTreeView>

#include <utility>

namespace dialogs {

namespace {

Dialogs* g_installed = nullptr;

OpenListener& openListener()
{
    static OpenListener listener;
    return listener;
}

// The dialogs open now, one inside another.
int g_openDialogs = 0;

// One dialog open for its scope: the listener hears of the first to open and the last to close.
// The user's input that waits to be delivered when it opens is dropped: the dialog takes only the
// input made after it shows (a key pressed with the click that asks a question is no answer).
class DialogOpen {
public:
    DialogOpen()
    {
        inputgate::DropWaitingInput();
        if (g_openDialogs++ == 0 && openListener())
            openListener()(true);
    }
    ~DialogOpen()
    {
        if (--g_openDialogs == 0 && openListener())
            openListener()(false);
    }
    DialogOpen(const DialogOpen&) = delete;
    DialogOpen& operator=(const DialogOpen&) = delete;
};

// What current() gives: every dialog of the implementation in use, each inside a DialogOpen.
class HeardDialogs final : public Dialogs {
public:
    explicit HeardDialogs(Dialogs& standard) : standard_(standard) {}

    void message(QWidget* parent, MessageKind kind, const QString& title, const QString& text) override
    {
        const DialogOpen open;
        target().message(parent, kind, title, text);
    }
    bool question(QWidget* parent, MessageKind kind, const QString& title, const QString& text) override
    {
        const DialogOpen open;
        return target().question(parent, kind, title, text);
    }
    QString openFileName(QWidget* parent, const FileRequest& request) override
    {
        const DialogOpen open;
        return target().openFileName(parent, request);
    }
    QStringList openFileNames(QWidget* parent, const FileRequest& request) override
    {
        const DialogOpen open;
        return target().openFileNames(parent, request);
    }
    QString saveFileName(QWidget* parent, const FileRequest& request) override
    {
        const DialogOpen open;
        return target().saveFileName(parent, request);
    }
    SaveChoice saveFile(QWidget* parent, const FileRequest& request) override
    {
        const DialogOpen open;
        return target().saveFile(parent, request);
    }
    std::optional<QFont> chooseFont(QWidget* parent, const QFont& initial) override
    {
        const DialogOpen open;
        return target().chooseFont(parent, initial);
    }

private:
    Dialogs& target() const { return g_installed ? *g_installed : standard_; }

    Dialogs& standard_;
};

QString& defaultTitleSlot()
{
    static QString title;
    return title;
}

QString titleOr(const QString& title) { return title.isEmpty() ? defaultTitle() : title; }

// A file's size in the list. Qt's locale data names the units in English in every language
// ("4,88 KiB", "3 байты"): Russian gets its own names ("4,88 КБ", "1 байт", "3 байта").
QString fileSizeText(qint64 bytes)
{
    const QLocale locale;
    if (locale.language() != QLocale::Russian)
        return locale.formattedDataSize(bytes);
    static const char* const kUnits[] = {"КБ", "МБ", "ГБ", "ТБ", "ПБ", "ЭБ"};
    if (bytes < 1024) {
        const qint64 last = bytes % 10;
        const bool teen = bytes % 100 >= 11 && bytes % 100 <= 14;
        return QString::number(bytes) +
               (last >= 2 && last <= 4 && !teen ? QStringLiteral(" байта") : QStringLiteral(" байт"));
    }
    double value = double(bytes) / 1024;
    int unit = 0;
    while (value >= 1024 && unit < 5) {
        value /= 1024;
        ++unit;
    }
    return locale.toString(value, 'f', 2) + QLatin1Char(' ') + QString::fromUtf8(kUnits[unit]);
}

// Qt's file model formats the sizes and dates of its list with the system's locale; this one
// gives them in the program's.
class ProgramLocaleFiles : public QIdentityProxyModel {
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex& index, int role) const override
    {
        const auto* files = qobject_cast<const QFileSystemModel*>(sourceModel());
        if (role != Qt::DisplayRole || !files || (index.column() != 1 && index.column() != 3))
            return QIdentityProxyModel::data(index, role);
        const QModelIndex source = mapToSource(index);
        if (index.column() == 3)
            return QLocale().toString(files->lastModified(source), QLocale::ShortFormat);
        return files->isDir(source) ? QIdentityProxyModel::data(index, role)
                                    : QVariant(fileSizeText(files->size(source)));
    }
};

// Qt's icon provider guesses the type of a file whose name does not tell it from the file's first
// bytes, and the file model asks it on the window's thread: a file whose reading never returns
// (/proc/kmsg) stops the window for good. This one names a file's type from the name alone and
// gives every file the plain file icon; folders, links and drives keep Qt's names ("Папка").
class TypesByName : public QFileIconProvider {
public:
    QIcon icon(const QFileInfo& info) const override
    {
        return info.isFile() ? QFileIconProvider::icon(File) : QFileIconProvider::icon(info);
    }

    QString type(const QFileInfo& info) const override
    {
        if (!info.isFile())
            return QFileIconProvider::type(info);
        const QMimeType mime = mimes_.mimeTypeForFile(info, QMimeDatabase::MatchExtension);
        return mime.comment().isEmpty() ? mime.name() : mime.comment();
    }

private:
    QMimeDatabase mimes_;
};

// Qt sizes the detail list's columns for English texts ("10/29/81 02:02PM"), too narrow for ours
// ("14.12.2025 10:20"). The size, type and date columns keep the width of their texts, and once a
// folder is read the dialog widens, as far as the screen allows, to show them whole beside the
// name. A folder the model has read before (the name completer reads the folders typed) is shown
// without a new load: entering it widens the dialog as well, once the view shows it.
void fitColumnsOnLoad(QFileDialog& dialog, const QIdentityProxyModel& proxy)
{
    auto* view = dialog.findChild<QTreeView*>(QStringLiteral("treeView"));
    const auto* files = qobject_cast<const QFileSystemModel*>(proxy.sourceModel());
    if (!view || !files)
        return;
    // The type of a file comes after its row, from the model's second look at it.
    for (int column = 1; column < view->header()->count(); ++column)
        view->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    const auto fit = [&dialog, view] {
        const int missing = view->header()->length() - view->viewport()->width();
        if (missing <= 0)
            return;
        const QScreen* screen = dialog.screen();
        const int room = screen ? screen->availableGeometry().width() - dialog.frameGeometry().width() : missing;
        dialog.resize(dialog.width() + qMin(missing, qMax(room, 0)), dialog.height());
    };
    QObject::connect(files, &QFileSystemModel::directoryLoaded, view, fit);
    // The last column stretches with the dialog: only the others grow with their texts.
    QObject::connect(
        view->header(), &QHeaderView::sectionResized, view,
        [view, fit](int column) {
            if (column > 0 && column < view->header()->count() - 1)
                fit();
        },
        Qt::QueuedConnection);
    QObject::connect(&dialog, &QFileDialog::directoryEntered, view, fit, Qt::QueuedConnection);
}

} // namespace

std::unique_ptr<QFileDialog> makeFileDialog(QWidget* parent, const FileRequest& request)
{
    auto dialog = std::make_unique<QFileDialog>(parent, request.caption, request.directory, request.filter);
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    // Made once for every dialog (a dialog only points to it) and kept for the program's life.
    static QAbstractFileIconProvider* const typesByName = new TypesByName;
    dialog->setIconProvider(typesByName);
    auto* proxy = new ProgramLocaleFiles(dialog.get());
    dialog->setProxyModel(proxy);
    fitColumnsOnLoad(*dialog, *proxy);
    return dialog;
}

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
    const QStringList files = openFiles(parent, request, QFileDialog::ExistingFile);
    return files.isEmpty() ? QString() : files.first();
}

QStringList QtDialogs::openFileNames(QWidget* parent, const FileRequest& request)
{
    return openFiles(parent, request, QFileDialog::ExistingFiles);
}

QStringList QtDialogs::openFiles(QWidget* parent, const FileRequest& request, int fileMode)
{
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(parent, request);
    dialog->setAcceptMode(QFileDialog::AcceptOpen);
    dialog->setFileMode(QFileDialog::FileMode(fileMode));
    if (dialog->exec() != QDialog::Accepted)
        return {};
    return dialog->selectedFiles();
}

QString QtDialogs::saveFileName(QWidget* parent, const FileRequest& request)
{
    return saveFile(parent, request).fileName;
}

SaveChoice QtDialogs::saveFile(QWidget* parent, const FileRequest& request)
{
    const std::unique_ptr<QFileDialog> dialog = makeFileDialog(parent, request);
    dialog->setAcceptMode(QFileDialog::AcceptSave);
    dialog->setFileMode(QFileDialog::AnyFile);
    dialog->setOption(QFileDialog::DontConfirmOverwrite, !request.confirmOverwrite);
    if (!request.defaultSuffix.isEmpty())
        dialog->setDefaultSuffix(request.defaultSuffix);
    if (dialog->exec() != QDialog::Accepted || dialog->selectedFiles().isEmpty())
        return {};
    return {dialog->selectedFiles().first(), int(dialog->nameFilters().indexOf(dialog->selectedNameFilter())) + 1};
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
    static HeardDialogs heard(standard);
    return heard;
}

void setOpenListener(OpenListener listener) { openListener() = std::move(listener); }

int exec(QDialog& dialog)
{
    inputgate::DropWaitingInput();
    return dialog.exec();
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
