// The default caption of message boxes without a title of their own; the Qt boxes of every kind,
// wide enough for their titles; Qt's own texts in the system's language; the file dialogs' list
// in the program's language, with file types named from the file names.
#include "common/dialogs.h"
#include "common/qt_translations.h"
#include "tests/support/event_wait.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QGuiApplication>
#include <QHeaderView>
#include <QMessageBox>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <QTranslator>
#include <QTreeView>
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

TEST(DialogsDefaultTitle, ProgramTitleOnceSetElseDisplayName)
{
    dialogs::setDefaultTitle({});
    EXPECT_EQ(dialogs::defaultTitle(), QGuiApplication::applicationDisplayName());
    dialogs::setDefaultTitle(QStringLiteral("Тест драйвера кассовой техники"));
    EXPECT_EQ(dialogs::defaultTitle(), QStringLiteral("Тест драйвера кассовой техники"));
    dialogs::setDefaultTitle({});
}

namespace {

// What a box of QtDialogs showed: its icon, buttons, default button and whether its title stood
// whole.
struct Shown {
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QMessageBox::StandardButtons buttons;
    QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
    bool titleWhole = false;
};

} // namespace

TEST(QtDialogs, BoxesHaveTheirButtonsAndStandWideEnoughForTheirTitle)
{
    using Kind = dialogs::MessageKind;
    struct Case {
        Kind kind;
        QMessageBox::Icon icon;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton defaultButton;
    };
    const Case cases[] = {
        {Kind::QuestionYesNo, QMessageBox::Question, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
        {Kind::QuestionOkCancel, QMessageBox::Question, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok},
        {Kind::WarningYesNo, QMessageBox::Warning, QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes},
        {Kind::WarningOkCancel, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Ok},
        {Kind::WarningOkCancelDefaultCancel, QMessageBox::Warning, QMessageBox::Ok | QMessageBox::Cancel,
         QMessageBox::Cancel},
        {Kind::Information, QMessageBox::Information, QMessageBox::Ok, QMessageBox::Ok},
        {Kind::Warning, QMessageBox::Warning, QMessageBox::Ok, QMessageBox::Ok},
        {Kind::Error, QMessageBox::Critical, QMessageBox::Ok, QMessageBox::Ok},
    };
    dialogs::QtDialogs qt;
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        auto shown = std::make_shared<Shown>();
        QTimer::singleShot(0, [shown] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            ASSERT_NE(box, nullptr);
            shown->icon = box->icon();
            shown->buttons = box->standardButtons();
            shown->defaultButton = box->standardButton(box->defaultButton());
            shown->titleWhole = box->width() >= dialogs::TitleWidth(box->windowTitle(), box);
            box->defaultButton()->click();
        });
        // A narrow box under a long title: "Вы уверены?" under "Инициализировать таблицы".
        const QString title = QStringLiteral("Инициализировать таблицы");
        const QString text = QStringLiteral("Вы уверены?");
        const bool answer = c.buttons == QMessageBox::Ok ? (qt.message(nullptr, c.kind, title, text), true)
                                                         : qt.question(nullptr, c.kind, title, text);
        EXPECT_EQ(shown->icon, c.icon);
        EXPECT_EQ(shown->buttons, c.buttons);
        EXPECT_EQ(shown->defaultButton, c.defaultButton);
        EXPECT_TRUE(shown->titleWhole);
        if (c.buttons != QMessageBox::Ok) {
            EXPECT_EQ(answer, c.defaultButton == QMessageBox::Yes || c.defaultButton == QMessageBox::Ok);
        }
    }
}

TEST(QtTranslations, QtsOwnTextsSpeakTheSystemsLanguage)
{
    QTranslator* ru = InstallQtTranslations(QLocale(QLocale::Russian, QLocale::Russia));
    ASSERT_NE(ru, nullptr) << "Qt's Russian catalogue (qt6-translations-l10n) is missing";
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Отмена"));
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Save"), QStringLiteral("Сохранить"));
    QCoreApplication::removeTranslator(ru);
    delete ru;
    EXPECT_EQ(QCoreApplication::translate("QPlatformTheme", "Cancel"), QStringLiteral("Cancel"));
    // English needs no catalogue.
    EXPECT_EQ(InstallQtTranslations(QLocale(QLocale::English, QLocale::UnitedStates)), nullptr);
}

// Under a system locale of another language (LANG=C.UTF-8 gives "Folder", "4.88 KiB",
// "14 Dec 2025"), the list of a file dialog names types, sizes and dates in the program's.
TEST(QtDialogs, TheFileListSpeaksTheProgramsLanguage)
{
    const QLocale previous;
    const QLocale russian(QLocale::Russian, QLocale::Russia);
    QLocale::setDefault(russian);
    const std::unique_ptr<QTranslator> qt(InstallQtTranslations(russian));
    ASSERT_NE(qt, nullptr) << "Qt's Russian catalogue (qt6-translations-l10n) is missing";

    QTemporaryDir dir;
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("архив")));
    QFile file(dir.filePath(QStringLiteral("чек.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(5000, 'x'));
    ASSERT_TRUE(file.flush());
    const QDateTime modified(QDate(2025, 12, 14), QTime(10, 20));
    ASSERT_TRUE(file.setFileTime(modified, QFileDevice::FileModificationTime));
    file.close();
    QFile small(dir.filePath(QStringLiteral("ключ.bin")));
    ASSERT_TRUE(small.open(QIODevice::WriteOnly));
    small.write("abc");
    small.close();

    dialogs::FileRequest request;
    request.directory = dir.path();
    request.filter = dialogs::kAllFilesFilter;
    const std::unique_ptr<QFileDialog> dialog = dialogs::makeFileDialog(nullptr, request);
    const auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr) << "Qt's own dialog, not the system's";
    const QAbstractItemModel* model = view->model();
    const auto row = [&](const QString& name) {
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
            if (model->index(r, 0, view->rootIndex()).data().toString() == name)
                return r;
        return -1;
    };
    const auto text = [&](const QString& name, int column) {
        return model->index(row(name), column, view->rootIndex()).data().toString();
    };
    ASSERT_TRUE(testsupport::processEventsUntil([&] {
        return row(QStringLiteral("архив")) >= 0 && row(QStringLiteral("ключ.bin")) >= 0 &&
               row(QStringLiteral("чек.txt")) >= 0 && !text(QStringLiteral("чек.txt"), 3).isEmpty();
    }));

    QStringList headers;
    for (int c = 0; c < 4; ++c)
        headers << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(headers, (QStringList{"Имя", "Размер", "Тип", "Дата изменения"}));
    EXPECT_EQ(text(QStringLiteral("архив"), 2), QStringLiteral("Папка"));
    EXPECT_EQ(text(QStringLiteral("архив"), 1), QString());
    EXPECT_EQ(text(QStringLiteral("чек.txt"), 1), QStringLiteral("4,88 КБ"));
    EXPECT_EQ(text(QStringLiteral("ключ.bin"), 1), QStringLiteral("3 байта"));
    EXPECT_EQ(text(QStringLiteral("чек.txt"), 3), QStringLiteral("14.12.2025 10:20"));
    QLocale::setDefault(previous);
}

// At the dialog's own size, the detail list shows every column of a file whole: the date
// ("14.12.2025 10:20") is not cut to "14.12.2…5 10:20" and no column lies beyond the list's edge.
TEST(QtDialogs, TheFileListShowsEveryColumnWhole)
{
#if defined(__has_feature)
#if __has_feature(thread_sanitizer)
    // A shown dialog reads icons and file types on Qt's pooled threads, whose hand-offs Qt's
    // uninstrumented locks order: the thread sanitizer cannot see them. This checks a layout.
    GTEST_SKIP() << "the file dialog's pooled threads are Qt's own";
#endif
#endif
    const QLocale previous;
    QLocale::setDefault(QLocale(QLocale::Russian, QLocale::Russia));
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("чек.txt")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(QByteArray(5000, 'x'));
    file.close();

    dialogs::FileRequest request;
    request.directory = dir.path();
    request.filter = dialogs::kAllFilesFilter;
    const std::unique_ptr<QFileDialog> dialog = dialogs::makeFileDialog(nullptr, request);
    dialog->setViewMode(QFileDialog::Detail);
    dialog->show();
    auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel* model = view->model();
    // The width the view's delegate needs for the widest text of a column.
    const auto needs = [&](int column) { return static_cast<const QAbstractItemView*>(view)->sizeHintForColumn(column); };
    const auto whole = [&] {
        QCoreApplication::processEvents();
        if (model->rowCount(view->rootIndex()) != 1 || model->index(0, 3, view->rootIndex()).data().toString().isEmpty())
            return false;
        for (int column = 0; column < 4; ++column)
            if (view->header()->sectionSize(column) < needs(column))
                return false;
        return view->header()->length() <= view->viewport()->width();
    };
    EXPECT_TRUE(testsupport::processEventsUntil(whole))
        << "date " << view->header()->sectionSize(3) << " of " << needs(3) << ", list "
        << view->header()->length() << " in " << view->viewport()->width();
    QLocale::setDefault(previous);
}

// The list names a file's type from its name alone: a file is not read to guess it (a file whose
// reading never ends, such as /proc/kmsg, would stop the dialog for good). Files of one name kind
// get one type whatever they hold; a known extension names the type.
TEST(QtDialogs, TheFileListTypesAFileByItsNameNotByWhatItHolds)
{
    const QByteArray png("\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x02\0\0\0", 29);
    const QByteArray text("Кассовый чек\n");
    QTemporaryDir dir;
    const auto write = [&](const QString& name, const QByteArray& bytes) {
        QFile file(dir.filePath(name));
        return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
    };
    ASSERT_TRUE(write(QStringLiteral("снимок"), png));
    ASSERT_TRUE(write(QStringLiteral("заметки"), text));
    ASSERT_TRUE(write(QStringLiteral("снимок.txt"), png));
    ASSERT_TRUE(write(QStringLiteral("заметки.txt"), text));
    ASSERT_TRUE(write(QStringLiteral("заметки.png"), text));
    ASSERT_TRUE(write(QStringLiteral("снимок.png"), png));

    dialogs::FileRequest request;
    request.directory = dir.path();
    request.filter = dialogs::kAllFilesFilter;
    const std::unique_ptr<QFileDialog> dialog = dialogs::makeFileDialog(nullptr, request);
    const auto* view = dialog->findChild<QTreeView*>(QStringLiteral("treeView"));
    ASSERT_NE(view, nullptr);
    const QAbstractItemModel* model = view->model();
    const auto type = [&](const QString& name) {
        for (int r = 0; r < model->rowCount(view->rootIndex()); ++r)
            if (model->index(r, 0, view->rootIndex()).data().toString() == name)
                return model->index(r, 2, view->rootIndex()).data().toString();
        return QString();
    };
    const QStringList names{"снимок", "заметки", "снимок.txt", "заметки.txt", "заметки.png", "снимок.png"};
    ASSERT_TRUE(testsupport::processEventsUntil([&] {
        return std::all_of(names.begin(), names.end(), [&](const QString& name) { return !type(name).isEmpty(); });
    }));

    struct Case {
        const char* first;
        const char* second;
        bool same;
    };
    const Case cases[] = {
        {"снимок", "заметки", true},           // no extension: one type for a picture and a text
        {"снимок.txt", "заметки.txt", true},   // a picture named .txt is a text
        {"заметки.png", "снимок.png", true},   // a text named .png is a picture
        {"заметки.txt", "заметки.png", false}, // the extension tells them apart
        {"снимок", "снимок.png", false},
    };
    for (const Case& c : cases) {
        const QString first = type(QString::fromUtf8(c.first));
        const QString second = type(QString::fromUtf8(c.second));
        SCOPED_TRACE(
            (QString::fromUtf8(c.first) + " (" + first + "), " + QString::fromUtf8(c.second) + " (" + second + ")")
                .toStdString());
        EXPECT_EQ(first == second, c.same);
    }
}
