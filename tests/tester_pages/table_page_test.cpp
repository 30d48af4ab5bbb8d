// The device table page against the emulated register: structure and field listings, reading
// and writing single fields (the value always sent as text), the initialisation question, the
// table editor, the file choice, and the tables file written and read back by the driver,
// malformed files included.
#include "tests/support/page_test_fixture.h"

#include "tester/pages/service/fmu_table.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace {

using emu::EmulatorControl;
using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;
using Button = QPushButton* TfmTable::*;
using Kind = testsupport::ScriptedDialogs::Kind;

// Fixture for the table page. Its helpers set a table, row and field address, press a page button
// and return the memo lines, so each test reads like a user's steps.
class TablePageTest : public PageTest {
protected:
    // The first call opens the page. Later calls return the same page.
    TfmTable* page()
    {
        if (!page_)
            page_ = open<TfmTable>();
        return page_;
    }
    QStringList memo() { return lines(page()->Memo); }
    // Sets the three spin boxes. They have no bounds, so any int is passed on.
    void address(int table, int row, int field)
    {
        page()->seTableNumber->setValue(table);
        page()->seRowNumber->setValue(row);
        page()->seFieldNumber->setValue(field);
    }
    // Presses the button named by the pointer to member and returns the memo lines that press
    // produces.
    QStringList run(Button button) { return press(page()->*button, page()->Memo); }
    QStringList read(int table, int row, int field)
    {
        address(table, row, field);
        return run(&TfmTable::btnReadTable);
    }
    // Fills the value edit before pressing write, because the page sends the edit's text.
    QStringList write(int table, int row, int field, const QString& value)
    {
        address(table, row, field);
        page()->edtValue->setText(value);
        return run(&TfmTable::btnWriteTable);
    }
    // Reads the field back through the page's own read button and returns what that read put into
    // the edit.
    QString valueOf(int table, int row, int field)
    {
        read(table, row, field);
        return page()->edtValue->text();
    }
    QString file(const char* name) const { return dir_.filePath(QString::fromLatin1(name)); }
    // An ASSERT failure in this helper returns only from the helper, not from the calling test.
    static void writeFile(const QString& path, const QByteArray& data)
    {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    // A file that cannot be opened reads as empty, so the content checks on it fail rather than
    // crash.
    static QByteArray readFile(const QString& path)
    {
        QFile f(path);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Stays null until page() first opens the page.
    TfmTable* page_ = nullptr;
};

TEST_F(TablePageTest, FormHasTheCaptionControlsAndDefaults)
{
    TfmTable* p = page();
    EXPECT_EQ(p->objectName(), "fmTable");
    EXPECT_EQ(p->windowTitle(), "Таблицы");
    EXPECT_TRUE(p->Memo->isReadOnly());
    EXPECT_EQ(p->seTableNumber->value(), 1);
    EXPECT_EQ(p->seRowNumber->value(), 1);
    EXPECT_EQ(p->seFieldNumber->value(), 1);
    EXPECT_EQ(p->edtValue->text(), "0123456789012345678901234567890123456789");
    EXPECT_TRUE(p->edtFileName->text().isEmpty());
    EXPECT_EQ(p->findChild<QLabel*>("lblTableNumber")->text(), "Номер таблицы:");
    EXPECT_EQ(p->findChild<QLabel*>("lblRowNumber")->text(), "Номер ряда:");
    EXPECT_EQ(p->findChild<QLabel*>("lblFieldNumber")->text(), "Номер поля:");
    EXPECT_EQ(p->findChild<QLabel*>("lblValue")->text(), "Значение:");
    EXPECT_EQ(p->findChild<QLabel*>("lblFileName")->text(), "Имя файла:");
    // No bounds on the numbers.
    p->seTableNumber->setValue(-5);
    EXPECT_EQ(p->seTableNumber->value(), -5);
    p->seRowNumber->setValue(100000);
    EXPECT_EQ(p->seRowNumber->value(), 100000);
    const std::pair<Button, const char*> captions[] = {
        {&TfmTable::btnGetTableStruct, "Получить структуру таблицы"},
        {&TfmTable::btnGetFieldStruct, "Получить структуру поля"},
        {&TfmTable::btnReadTable, "Прочитать таблицу"},
        {&TfmTable::btnWriteTable, "Записать таблицу"},
        {&TfmTable::btnInitTable, "Инициализировать таблицы"},
        {&TfmTable::btnShowTablesDlg, "Редактирование таблиц..."},
        {&TfmTable::btnExportTables, "Сохранить таблицы в файл"},
        {&TfmTable::btnImportTables, "Загрузить таблицы из файла"},
        {&TfmTable::btnOpenFile, "..."},
    };
    for (const auto& [button, caption] : captions) {
        EXPECT_EQ((p->*button)->text(), QString::fromUtf8(caption));
        EXPECT_TRUE((p->*button)->toolTip().isEmpty()); // the form gives the buttons no hints
    }
    // Exactly nine push buttons, matching the nine captions above.
    EXPECT_EQ(testsupport::pushButtons(p).size(), 9);
}

TEST_F(TablePageTest, TableStructureListsNameRowsAndFields)
{
    page()->seTableNumber->setValue(1);
    EXPECT_EQ(run(&TfmTable::btnGetTableStruct),
              QStringList({"Название таблицы: Тип и режим кассы", "Количество рядов: 1", "Количество полей: 8"}));
    // A structure request makes one driver call and writes only the table number.
    const auto journal = EmulatorControl::journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].method, Method::GetTableStruct);
    EXPECT_EQ(journal[0].written(Prop::TableNumber), DriverVariant(int32_t(1)));
    EXPECT_EQ(panel(), panelText(0));

    // A table of 3 rows and 8 fields.
    EmulatorControl::presetTableValue(40, 3, 8, int32_t(0));
    page()->seTableNumber->setValue(40);
    const QStringList m = run(&TfmTable::btnGetTableStruct);
    ASSERT_EQ(m.size(), 3);
    EXPECT_EQ(m[1], "Количество рядов: 3");
    EXPECT_EQ(m[2], "Количество полей: 8");
}

TEST_F(TablePageTest, FieldStructureListsLimitsOfNumberFieldsOnly)
{
    struct Case {
        int table, field;
        QStringList lines;
    };
    const Case cases[] = {
        {1,
         4,
         {"Название поля: Отрезка чека", "Тип поля: число", "Размер поля: 1", "Мин. значение: 0", "Макс. значение: 2"}},
        {2, 2, {"Название поля: Имя", "Тип поля: строка", "Размер поля: 21"}},
        // A four-byte unsigned field: its top shows unsigned.
        {18,
         18,
         {"Название поля: Номер ФД регистрации", "Тип поля: число", "Размер поля: 4", "Мин. значение: 0",
          "Макс. значение: 4294967295"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lines[0].toStdString());
        // Row 7 is set but never sent: the journal shows that a field structure request writes
        // only the table and field numbers.
        address(c.table, 7, c.field);
        // Cleared for each case, so the journal holds only this case's call.
        EmulatorControl::clearJournal();
        EXPECT_EQ(run(&TfmTable::btnGetFieldStruct), c.lines);
        const auto journal = EmulatorControl::journal();
        ASSERT_EQ(journal.size(), 1u);
        EXPECT_EQ(journal[0].writtenNames(), QStringList({"TableNumber", "FieldNumber"}));
        EXPECT_EQ(journal[0].written(Prop::FieldNumber), DriverVariant(int32_t(c.field)));
    }
}

TEST_F(TablePageTest, ReadingShowsTheFieldAndPutsItsValueIntoTheEdit)
{
    EXPECT_EQ(read(2, 3, 2), QStringList({"Название поля: Имя", "Тип поля: строка", "Размер поля: 21"}));
    EXPECT_EQ(page()->edtValue->text(), "КАССИР 3");
    const auto journal = EmulatorControl::journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].method, Method::ReadTable);
    // A read writes the table, field and row numbers, in that order.
    EXPECT_EQ(journal[0].writtenNames(), QStringList({"TableNumber", "FieldNumber", "RowNumber"}));
    EXPECT_EQ(journal[0].written(Prop::RowNumber), DriverVariant(int32_t(3)));
    EXPECT_EQ(panel(), panelText(0));

    EXPECT_EQ(read(6, 1, 1), QStringList({"Название поля: Ставка", "Тип поля: число", "Размер поля: 2",
                                          "Мин. значение: 0", "Макс. значение: 9999"}));
    EXPECT_EQ(page()->edtValue->text(), "2000");

    // -1 in a number field shows unsigned, and so do the limits of a signed 32-bit field.
    EmulatorControl::presetTableValue(50, 1, 1, int32_t(-1));
    const QStringList m = read(50, 1, 1);
    EXPECT_EQ(page()->edtValue->text(), "4294967295");
    EXPECT_EQ(m.mid(3), QStringList({"Мин. значение: 2147483648", "Макс. значение: 2147483647"}));
    // When the first argument is false, the integer is shown unsigned. When it is true, the text
    // argument comes back unchanged.
    EXPECT_EQ(fmuTable::FieldValueText(false, "x", -1), "4294967295");
    EXPECT_EQ(fmuTable::FieldValueText(true, "x", -1), "x");
}

TEST_F(TablePageTest, WritingSendsTheValueAsTextAndShowsTheWrittenField)
{
    // Table 10's technological fields take only the service password, as on a register.
    Driver().setPassword(int32_t(0x0D0C0B0A));
    // A number field: the text "12" goes in ValueOfFieldString, the limits follow the block.
    EXPECT_EQ(write(10, 1, 10, "12"),
              QStringList({"Структура поля:", "    Название поля: Таймаут ФН, с", "Тип поля: число",
                           "    Размер поля: 1", "Мин. значение: 0", "Макс. значение: 255"}));
    const auto journal = EmulatorControl::journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].method, Method::WriteTable);
    // The password the test set first, then what the page writes.
    EXPECT_EQ(journal[0].writtenNames(),
              QStringList({"Password", "TableNumber", "FieldNumber", "RowNumber", "ValueOfFieldString"}));
    EXPECT_EQ(journal[0].written(Prop::ValueOfFieldString), DriverVariant(QStringLiteral("12")));
    EXPECT_EQ(page()->edtValue->text(), "12");
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(valueOf(10, 1, 10), "12");

    // A text field: no limit lines.
    EXPECT_EQ(write(4, 2, 1, "ДОБРО ПОЖАЛОВАТЬ"),
              QStringList({"Структура поля:", "    Название поля: Строка", "Тип поля: строка", "    Размер поля: 48"}));
    EXPECT_EQ(valueOf(4, 2, 1), "ДОБРО ПОЖАЛОВАТЬ");

    // The edit shows the value as the register keeps it: cut to the field's 18 bytes.
    write(7, 1, 1, "ОТДЕЛ БЫТОВОЙ ХИМИИ И ТОВАРОВ");
    EXPECT_EQ(page()->edtValue->text(), "ОТДЕЛ БЫТОВОЙ ХИМИ");
    EXPECT_EQ(valueOf(7, 1, 1), "ОТДЕЛ БЫТОВОЙ ХИМИ");
}

TEST_F(TablePageTest, TextRefusedForANumberFieldLeavesTheFieldAsItWas)
{
    // Each of these is refused for field 1/1/4, whose range is 0 to 2: text, a value above 2, a
    // value below 0, an empty string, two numbers, and a value too large for 32 bits.
    const char* refused[] = {"abc", "3", "-1", "", "1 2", "99999999999"};
    for (const char* text : refused) {
        SCOPED_TRACE(text);
        // A refused write leaves the memo empty, keeps the typed text in the edit and puts code
        // 114 on the panel.
        EXPECT_TRUE(write(1, 1, 4, QString::fromUtf8(text)).isEmpty());
        EXPECT_EQ(page()->edtValue->text(), QString::fromUtf8(text));
        EXPECT_EQ(panel(), panelText(114));
    }
    EXPECT_EQ(valueOf(1, 1, 4), "1");
    // Blanks around a number are taken; a four-byte unsigned field takes its top.
    write(1, 1, 4, " 2 ");
    EXPECT_EQ(valueOf(1, 1, 4), "2");
    // 4294967295 fits a four-byte unsigned field even though it does not fit a signed int.
    write(18, 1, 18, "4294967295");
    EXPECT_EQ(valueOf(18, 1, 18), "4294967295");
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(TablePageTest, OperationsEndSilentlyOnAFailure)
{
    // Each button is pressed with its method forced to fail with code 93. The before step fills
    // the memo and the edit, and the after step checks what survives.
    checkFailures(page(),
                  {{&TfmTable::btnGetTableStruct, Method::GetTableStruct},
                   {&TfmTable::btnGetFieldStruct, Method::GetFieldStruct},
                   {&TfmTable::btnReadTable, Method::ReadTable},
                   {&TfmTable::btnWriteTable, Method::WriteTable},
                   {&TfmTable::btnExportTables, Method::ExportTables},
                   {&TfmTable::btnImportTables, Method::ImportTables},
                   {&TfmTable::btnShowTablesDlg, Method::ShowTablesDlg},
                   {&TfmTable::btnInitTable, Method::InitTable}},
                  {.code = 93,
                   .before =
                       [this](TfmTable* p, const auto&) {
                           read(2, 1, 2); // the memo holds lines before
                           p->edtValue->setText("17");
                       },
                   .after =
                       [this](TfmTable* p, const auto& line) {
                           // Only the failing method was called, so the page makes no follow-up
                           // calls after a failure.
                           EXPECT_EQ(called(), QStringList({QString::fromLatin1(kelvane::info(line.method).name)}));
                           EXPECT_EQ(p->edtValue->text(), "17");
                           // Structure, read and write operations clear the memo first; the others leave it.
                           const Method m = line.method;
                           const bool clears = m == Method::GetTableStruct || m == Method::GetFieldStruct ||
                                               m == Method::ReadTable || m == Method::WriteTable;
                           // Only the four memo-filling operations clear the memo before they call
                           // the driver.
                           EXPECT_EQ(memo().isEmpty(), clears);
                       }});
}

TEST_F(TablePageTest, InitialisationAsksFirstAndRestoresTheStartingValues)
{
    write(7, 2, 1, "ОВОЩИ");
    ASSERT_EQ(valueOf(7, 2, 1), "ОВОЩИ");

    // The scripted answer to the next yes/no question is "no". Refusing must reach no driver
    // method.
    dialogs_.answerQuestions({false});
    EmulatorControl::clearJournal();
    page()->btnInitTable->click();
    EXPECT_TRUE(EmulatorControl::calledMethods().isEmpty());
    ASSERT_EQ(dialogs_.count(Kind::WarningYesNo), 1);
    EXPECT_EQ(dialogs_.shown()[0].title, "Инициализировать таблицы");
    EXPECT_EQ(dialogs_.shown()[0].text, "Вы уверены?");
    EXPECT_EQ(valueOf(7, 2, 1), "ОВОЩИ");

    dialogs_.answerQuestions({true});
    EmulatorControl::clearJournal();
    page()->btnInitTable->click();
    EXPECT_EQ(EmulatorControl::calledMethods(), QStringList({"InitTable"}));
    EXPECT_EQ(panel(), panelText(0));
    // Initialisation brings row 2 of table 7 back to its starting value, "ОТДЕЛ 2".
    EXPECT_EQ(valueOf(7, 2, 1), "ОТДЕЛ 2");

    // Not inside a session.
    device([](emu::EmulatedDevice& d) { d.sessionOpen = true; });
    dialogs_.answerQuestions({true});
    page()->btnInitTable->click();
    EXPECT_EQ(panel(), panelText(115));
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(TablePageTest, TableEditorGetsTheWindowHandle)
{
    page()->btnShowTablesDlg->click();
    const auto journal = EmulatorControl::journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].method, Method::ShowTablesDlg);
    const auto parent = journal[0].written(Prop::ParentWnd);
    ASSERT_TRUE(parent.has_value());
    // The window handle is written as an int32_t, and it must not be zero.
    EXPECT_NE(std::get<int32_t>(*parent), 0);
    EXPECT_EQ(panel(), panelText(0));
}

TEST_F(TablePageTest, FileButtonAsksForASaveNameAndKeepsTheOldOneOnCancel)
{
    const QString name = file("tables.csv");
    // The second scripted answer is an empty name, which stands for a cancel of the save dialog.
    dialogs_.answerFiles({name, QString()});
    page()->btnOpenFile->click();
    EXPECT_EQ(page()->edtFileName->text(), name);
    ASSERT_EQ(dialogs_.count(Kind::Save), 1);
    EXPECT_EQ(dialogs_.shown()[0].request.defaultSuffix, "csv");
    EXPECT_EQ(dialogs_.shown()[0].request.filter, "CSV (*.csv);;ALL (*)");
    // The "ALL (*)" part lets the dialog show a file with no extension.
    EXPECT_TRUE(testsupport::filterShows(dialogs_.shown()[0].request.filter, "tables")) << "no extension";
    page()->btnOpenFile->click();
    EXPECT_EQ(page()->edtFileName->text(), name);
    // Choosing a file never calls the driver.
    EXPECT_TRUE(EmulatorControl::calledMethods().isEmpty());
}

TEST_F(TablePageTest, ExportedTablesComeBackOnImport)
{
    // Table 10's technological fields take only the service password, as on a register.
    Driver().setPassword(int32_t(0x0D0C0B0A));
    const QString name = file("tables.csv");
    // The quote marks and the semicolon in this value test the quoting in the CSV file.
    write(7, 3, 1, "ОТДЕЛ \"ХЛЕБ\"; ВЫПЕЧКА");
    write(10, 1, 10, "45");
    page()->edtFileName->setText(name);
    EmulatorControl::clearJournal();
    page()->btnExportTables->click();
    auto journal = EmulatorControl::journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].method, Method::ExportTables);
    EXPECT_EQ(journal[0].written(Prop::FileName), DriverVariant(name));
    EXPECT_EQ(panel(), panelText(0));

    const QString text = QString::fromUtf8(readFile(name));
    // Records end in CRLF. Numbers go unquoted, and text is quoted with its inner quotes doubled.
    EXPECT_TRUE(text.startsWith("table;row;field;value\r\n"));
    EXPECT_TRUE(text.contains("\r\n1;1;4;1\r\n"));
    EXPECT_TRUE(text.contains("\r\n2;1;2;\"КАССИР 1\"\r\n"));
    EXPECT_TRUE(text.contains("\r\n7;3;1;\"ОТДЕЛ \"\"ХЛЕБ\"\"; ВЫПЕ\"\r\n")); // cut to 18 bytes, quotes doubled
    EXPECT_TRUE(text.contains("\r\n10;1;10;45\r\n"));

    // Both values are changed before the import, so only a successful import can bring them back.
    write(7, 3, 1, "ДРУГОЙ");
    write(10, 1, 10, "7");
    EmulatorControl::clearJournal();
    page()->btnImportTables->click();
    journal = EmulatorControl::journal();
    ASSERT_EQ(journal.size(), 1u);
    EXPECT_EQ(journal[0].method, Method::ImportTables);
    EXPECT_EQ(journal[0].written(Prop::FileName), DriverVariant(name));
    EXPECT_EQ(panel(), panelText(0));
    // "ОТДЕЛ \"ХЛЕБ\"; ВЫПЕ" is 18 characters: the stored value comes back with its quotes and
    // semicolon intact.
    EXPECT_EQ(valueOf(7, 3, 1), "ОТДЕЛ \"ХЛЕБ\"; ВЫПЕ");
    EXPECT_EQ(valueOf(10, 1, 10), "45");
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(TablePageTest, ImportRefusesABadFileAndChangesNothing)
{
    struct Case {
        const char* name;
        QByteArray data;
        int code;
    };
    const QByteArray header = "table;row;field;value\r\n";
    // A file with broken layout or encoding fails with -31. Records that name an unknown field or
    // table, or hold a number out of range, fail with 114.
    const Case cases[] = {
        {"empty file", "", -31},
        {"no header", "1;1;4;2\r\n", -31},
        {"wrong header", "table;row;value\r\n1;1;2\r\n", -31},
        {"three columns", header + "1;1;4\r\n", -31},
        {"five columns", header + "1;1;4;2;0\r\n", -31},
        {"address not a number", header + "1;x;4;2\r\n", -31},
        {"quote left open", header + "7;1;1;\"ОВОЩИ\r\n", -31},
        {"text after a quote", header + "7;1;1;\"ОВОЩИ\"x\r\n", -31},
        {"text unquoted", header + "7;1;1;ОВОЩИ\r\n", -31},
        {"number quoted", header + "1;1;4;\"2\"\r\n", -31},
        {"not UTF-8", header + "7;1;1;\"\xCE\xC2\xCE\xD9\xC8\"\r\n", -31},
        {"binary", QByteArray("\x00\xFF\x01\x02;;\"\n\n\x7F", 11), -31},
        {"no such field", header + "1;1;4;2\r\n1;1;99;0\r\n", 114},
        {"no such table", header + "1;1;4;2\r\n222;1;1;0\r\n", 114},
        {"number out of range", header + "1;1;4;2\r\n1;1;4;3\r\n", 114},
    };
    const QString name = file("bad.csv");
    page()->edtFileName->setText(name);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The same file is overwritten for each case.
        writeFile(name, c.data);
        page()->btnImportTables->click();
        EXPECT_TRUE(panel().startsWith(QStringLiteral("(%1) ").arg(c.code))) << panel().toStdString();
        // After a failed import every button is enabled again.
        EXPECT_TRUE(allEnabled(page()));
        // Nothing written, also where a good record came before the bad one.
        EXPECT_EQ(valueOf(1, 1, 4), "1");
        EXPECT_EQ(valueOf(7, 1, 1), "ОТДЕЛ 1");
    }
    // The file the name points at is missing; no name at all.
    page()->edtFileName->setText(file("missing.csv"));
    page()->btnImportTables->click();
    // -30 is returned for a missing file. -6 is returned for an empty name, on import and on
    // export alike.
    EXPECT_TRUE(panel().startsWith("(-30) ")) << panel().toStdString();
    page()->edtFileName->clear();
    page()->btnImportTables->click();
    EXPECT_TRUE(panel().startsWith("(-6) ")) << panel().toStdString();
    page()->btnExportTables->click();
    EXPECT_TRUE(panel().startsWith("(-6) ")) << panel().toStdString();
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

TEST_F(TablePageTest, ImportTakesLineBreaksInsideQuotesAByteOrderMarkAndLF)
{
    const QString name = file("good.csv");
    // The file has a UTF-8 byte order mark, LF line ends, a quoted value holding a line break, a
    // blank line, and a number with a leading blank.
    writeFile(name, "\xEF\xBB\xBFtable;row;field;value\n4;1;1;\"А\nБ\"\n\n1;1;4; 2\n");
    page()->edtFileName->setText(name);
    page()->btnImportTables->click();
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(valueOf(4, 1, 1), "А\nБ");
    EXPECT_EQ(valueOf(1, 1, 4), "2");

    // Only the system administrator loads tables.
    Driver().setPassword(1);
    page()->btnImportTables->click();
    EXPECT_EQ(panel(), panelText(79));
}

// A text far longer than its field, in the file or in the edit, is cut to the field in one pass.
TEST_F(TablePageTest, LongTextIsCutToTheField)
{
    const QString name = file("long.csv");
    const QByteArray text(1536 * 1024, 'A'); // two of them stay under the file limit
    // The second value starts with a four-byte UTF-8 character and is then followed by the As.
    writeFile(name, "table;row;field;value\r\n7;5;1;\"" + text + "\"\r\n4;1;1;\"\xF0\x9F\x98\x80" + text + "\"\r\n");
    page()->edtFileName->setText(name);
    page()->btnImportTables->click();
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(valueOf(7, 5, 1), QString(18, QLatin1Char('A')));
    // A character outside the code page takes one byte.
    EXPECT_EQ(valueOf(4, 1, 1), QString::fromUtf8("\xF0\x9F\x98\x80") + QString(47, QLatin1Char('A')));

    // QLineEdit caps text at 32767 characters by default. The cap is raised so the whole
    // 1048576-character text reaches the driver.
    page()->edtValue->setMaxLength(1 << 22);
    write(7, 6, 1, QString(1 << 20, QLatin1Char('B')));
    EXPECT_EQ(panel(), panelText(0));
    EXPECT_EQ(page()->edtValue->text(), QString(18, QLatin1Char('B')));
}

TEST_F(TablePageTest, ExportFailsWithACodeWhereTheFileCannotBeWritten)
{
    // The folder does not exist, so the file cannot be created and export fails with -30.
    page()->edtFileName->setText(file("no-such-folder/tables.csv"));
    page()->btnExportTables->click();
    EXPECT_TRUE(panel().startsWith("(-30) ")) << panel().toStdString();
    EXPECT_EQ(dialogs_.messageCount(), 0);
}

// The component takes a number field's value from whichever of the two value properties the
// caller wrote last since its previous call, and from the integer when it wrote neither.
TEST_F(TablePageTest, NumberFieldTakesTheValuePropertyWrittenLast)
{
    // The page is opened before the direct driver calls, so later page() calls do not open it
    // between them.
    page();
    TDriver& d = Driver();
    d.setTableNumber(1);
    d.setRowNumber(1);
    d.setFieldNumber(4);
    d.setValueOfFieldString(QStringLiteral("0"));
    // The integer is written after the string "0", so the integer's 2 is stored.
    d.setValueOfFieldInteger(2);
    ASSERT_EQ(d.WriteTable(), 0);
    EXPECT_EQ(valueOf(1, 1, 4), "2");

    // A read leaves "1" in the text; a write of the integer alone is not steered by it.
    d.setTableNumber(1);
    d.setRowNumber(1);
    d.setFieldNumber(1);
    ASSERT_EQ(d.ReadTable(), 0);
    ASSERT_EQ(d.ValueOfFieldString(), "1");
    d.setFieldNumber(4);
    // Only the integer is written here. The stale "1" left by the read is ignored and 0 is stored.
    d.setValueOfFieldInteger(0);
    ASSERT_EQ(d.WriteTable(), 0);
    EXPECT_EQ(valueOf(1, 1, 4), "0");
}

} // namespace
