// The program's start-up: the group table and the windows it makes, with every page that exists.

#include "tests/tester/main_window_fixture.h"

#include "common/startup_notices.h"
#include "tester/about_box.h"
#include "tester/app/group_table.h"
#include "tester/app/startup.h"
#include "tester/ex_payments.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QSettings>
#include <QTabWidget>

namespace {

// Every group with its tab captions in order, as the window lists them.
const std::vector<std::pair<QString, QStringList>>& allTabs()
{
    // Lists the group names in list order, each with every tab caption that group may hold. The
    // group table may leave pages out but must keep this order.
    static const std::vector<std::pair<QString, QStringList>> groups = {
        {"Состояние", {"Запросы", "Полное состояние"}},
        {"ФН сервис", {"Состояние ФН", "Фискализация ФН", "Данные", "ОФД", "Архив ФН", "РНМ"}},
        {"ФН чеки (ФФД 1.05-1.2)",
         {"Операции ФН", "Атрибуты чека", "Теги ОФД", "Чек коррекции (ФФД 1.05)", "КТ", "КТ 2", "Агент"}},
        {"Чеки (ФФД 1.0)", {"Регистрация (устаревш.)", "Тестовый чек", "Тестовые чеки"}},
        {"Отчеты", {"Отчеты"}},
        {"Печать текста", {"Текст", "Клише", "Реквизиты", "Буфер", "Операции", "Тесты", "Кодировки"}},
        {"Печать графики",
         {"Изображение", "Изображение из файла", "Штрихкод", "Штрихкод 2", "Линия", "2D штрихкод", "PDF417"}},
        {"Параметры устройства",
         {"Таблицы", "Регистры", "Денежные регистры", "Операционные регистры", "Шрифты", "Товары", "Загрузчик",
          "Необнуляемые суммы", "Печать реквизитов", "Минимизация ЭФ"}},
        {"Сервис",
         {"Прошивка", "Дата и время", "Программирование", "Обнуление", "Дамп", "Денежный ящик", "SD-карта", "НИ",
          "НИ 2", "Авторизация", "Перезагрузка"}},
        {"БД чеков", {"БД чеков", "Контрольная лента"}},
        {"Прочее",
         {"Расширенное", "Проверка связи", "ЛУ", "Поиск устройства", "Сервер печати", "CashControl", "Презентер",
          "Принтер IBM", "Команда", "CashCore", "Тест", "Связь"}},
        {"Tallimar", {"Tallimar"}},
    };
    return groups;
}

// True when every item of part stands in whole, in the same order.
bool inOrder(const QStringList& part, const QStringList& whole)
{
    // at points just past the last match, so each item must be found after the one before it. For
    // {"Данные","ОФД"}: Данные is found at 2, at becomes 3, and ОФД is found at 3, giving true. In
    // the reverse order, ОФД is found at 3 and the search for Данные from 4 gives -1, so false. An
    // empty part is true.
    qsizetype at = 0;
    for (const QString& s : part) {
        at = whole.indexOf(s, at);
        if (at < 0)
            return false;
        ++at;
    }
    return true;
}

TEST(GroupTable, TwelveGroupsAndThePagesThatExistInTheirPlaces)
{
    const TPageGroupTable table = GroupTable();
    // This stops the test before indexing allTabs out of range when the counts differ.
    ASSERT_EQ(table.size(), allTabs().size());
    for (size_t g = 0; g < table.size(); ++g) {
        EXPECT_EQ(table[g].name, allTabs()[g].first);
        QStringList captions;
        for (const TPageEntry& e : table[g].pages) {
            captions << e.caption;
            // Each entry needs a set cls to create its page.
            EXPECT_TRUE(static_cast<bool>(e.cls)) << e.caption.toStdString();
        }
        EXPECT_TRUE(inOrder(captions, allTabs()[g].second)) << captions.join(", ").toStdString();
    }
    // Group numbers in GroupLines are 1-based, so they must lie between 1 and 12.
    for (const TGroupLine& line : GroupLines()) {
        EXPECT_GE(line.group, 1);
        EXPECT_LE(line.group, 12);
    }
}

TEST_F(MainWindowTest, StartUpBuildsEveryPageAndTheDialogsAndClosesCleanly)
{
    std::unique_ptr<TfmMain> w = CreateApplicationForms();
    EXPECT_EQ(ApplicationTitle(), QStringLiteral("Тест драйвера кассовой техники"));
    ASSERT_EQ(w->ListBox->count(), 12);
    // Each list item is two spaces, a two-digit 1-based number and the group name, so row 2 reads
    // "03.".
    EXPECT_EQ(w->ListBox->item(2)->text(), QStringLiteral("  03. ФН чеки (ФФД 1.05-1.2)"));
    const TPageGroupTable table = GroupTable();
    // The count starts at 12 because the page list holds each group page as well as its tabs'
    // pages.
    int pages = 12;
    for (int g = 0; g < 12; ++g) {
        TfmTabbedPage* group = w->GroupPage(g);
        ASSERT_EQ(group->TabCount(), int(table[size_t(g)].pages.size()));
        for (int t = 0; t < group->TabCount(); ++t) {
            // A tab's caption is its page's caption, which is the table's.
            EXPECT_EQ(group->PageControl->tabText(t), table[size_t(g)].pages[size_t(t)].caption);
            ASSERT_NE(group->SubPage(t), nullptr);
            EXPECT_FALSE(group->SubPage(t)->objectName().isEmpty());
        }
        pages += group->TabCount();
    }
    EXPECT_EQ(w->Pages().Count(), pages);
    // Start-up also makes both extra-payment dialogs, hidden, as children of the main window.
    ASSERT_NE(fmExPayments, nullptr);
    ASSERT_NE(fmExPayments2, nullptr);
    EXPECT_FALSE(fmExPayments->isVisible());
    EXPECT_EQ(fmExPayments->parentWidget(), w.get());
    EXPECT_TRUE(DriverExists());

    // Every kept control has a name of its own: no two share a value name, none holds a
    // group separator of the store.
    QStringList names = settings::ControlParamNames(QStringLiteral("fmMain"), w.get());
    // removeDuplicates returns how many it removed, so 0 means every saved value name is unique.
    EXPECT_EQ(names.removeDuplicates(), 0);
    for (const QString& n : names)
        EXPECT_FALSE(n.contains(QLatin1Char('/')) || n.contains(QLatin1Char('\\'))) << n.toStdString();

    w->close();
    w.reset();
    // Destroying the window must clear both dialog pointers and release the driver.
    EXPECT_EQ(fmExPayments, nullptr);
    EXPECT_EQ(fmExPayments2, nullptr);
    EXPECT_FALSE(DriverExists());
    // Closing saved the window and the dialogs.
    QSettings raw(iniPath(), QSettings::IniFormat);
    // The window's values and its dialogs' values share one group; dialog controls are prefixed
    // with the dialog's name.
    raw.beginGroup(QStringLiteral("Pennex/A4/Param"));
    EXPECT_TRUE(raw.contains(QStringLiteral("PageIndex")));
    EXPECT_TRUE(raw.contains(QStringLiteral("fmExPayments.edtSumm3")));
    EXPECT_TRUE(raw.contains(QStringLiteral("fmExPayments2.edtSumm17")));
}

// A settings file of random bytes: the program starts from its defaults, says once which file it
// set aside and why, and closing writes a clean file without a word; the next run restores it.
TEST_F(MainWindowTest, ADamagedSettingsFileIsSetAsideAndClosingWritesACleanOne)
{
    // Fills 200 KiB with pseudo-random bytes. Each byte is the top byte of a linear congruential
    // step, and the fixed seed gives the same file on every run.
    QByteArray garbage(200 * 1024, '\0');
    quint32 x = 32;
    for (char& c : garbage) {
        x = x * 1664525u + 1013904223u;
        c = char(x >> 24);
    }
    {
        QFile file(iniPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(garbage);
    }
    // Drains notices left by earlier code, so the next take counts only this start-up.
    TakeStartupNotices();
    std::unique_ptr<TfmMain> w = CreateApplicationForms();
    // Row 0 shows that the defaults were used.
    EXPECT_EQ(w->ListBox->currentRow(), 0);
    const QStringList notices = TakeStartupNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].contains(QDir::toNativeSeparators(iniPath()))) << notices[0].toStdString();
    // The damaged file is kept, byte for byte, beside the settings file under a .damaged suffix.
    QFile aside(iniPath() + QStringLiteral(".damaged"));
    ASSERT_TRUE(aside.open(QIODevice::ReadOnly));
    EXPECT_EQ(aside.readAll(), garbage);

    w->ListBox->setCurrentRow(3);
    w.reset();
    // If a box did appear, the failure output lists the error texts.
    EXPECT_EQ(dialogs_.messageCount(), 0)
        << dialogs_.texts(testsupport::ScriptedDialogs::Kind::Error).join(' ').toStdString();
    QSettings raw(iniPath(), QSettings::IniFormat);
    EXPECT_EQ(raw.status(), QSettings::NoError);
    EXPECT_EQ(raw.value(QStringLiteral("Pennex/A4/Param/PageIndex")).toInt(), 3);
    EXPECT_TRUE(raw.contains(QStringLiteral("Pennex/A4/Param/fmExPayments2.edtSumm17")));

    // The second start reads the file that the close wrote: row 3 comes back and no notice is
    // raised.
    w = CreateApplicationForms();
    EXPECT_EQ(w->ListBox->currentRow(), 3);
    EXPECT_TRUE(TakeStartupNotices().isEmpty());
    w.reset();
}

} // namespace
