/*
 * Builds the "Таблицы" page and its handlers. Each read or write handler clears the memo, copies
 * the spin boxes into the driver's table, field and row numbers, calls the driver, and on a zero
 * result lists the field's structure through AddFieldLines. Read and write then refresh edtValue
 * from the driver through UpdateValue. The export and import buttons pass edtFileName's text,
 * which btnOpenFileClick can fill from a save dialog.
 */
#include "tester/pages/service/fmu_table.h"

#include "common/dialogs.h"
#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"
#include "tester/page_helpers.h"

#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace fmuTable {

QString FieldValueText(bool isText, const QString& text, int32_t number)
{
    // The int32 is reinterpreted as unsigned, so 0x80000000 read back as -2147483648 shows
    // 2147483648.
    return isText ? text : QString::number(uint32_t(number));
}

} // namespace fmuTable

namespace {

// Format("%s: %s") and kin: the label, ": " and the value.
QString labelled(const char* label, const QString& value) { return R(label) + QStringLiteral(": ") + value; }

} // namespace

TfmTable::TfmTable(QWidget* parent) : TPage(parent)
{
    using T = TfmTable;
    PageForm f(this, "fmTable", "Таблицы", Texts::Resource);
    // The inputs and the buttons above the listing, which takes the rest of the page.
    f.form([&] {
        seTableNumber = f.spin("seTableNumber", "Номер таблицы:", 1);
        seRowNumber = f.spin("seRowNumber", "Номер ряда:", 1);
        seFieldNumber = f.spin("seFieldNumber", "Номер поля:", 1);
        // The 40-digit text is the edit's starting value.
        edtValue = f.edit("edtValue", "Значение:", "0123456789012345678901234567890123456789");
        edtFileName = f.edit("edtFileName", "Имя файла:");
        btnOpenFile = f.button("btnOpenFile", QStringLiteral("..."), {}, &T::btnOpenFileClick);
    });
    f.flow([&] {
        btnGetTableStruct = f.button("btnGetTableStruct", "Получить структуру таблицы", {}, &T::btnGetTableStructClick);
        btnGetFieldStruct = f.button("btnGetFieldStruct", "Получить структуру поля", {}, &T::btnGetFieldStructClick);
        btnReadTable = f.button("btnReadTable", "Прочитать таблицу", {}, &T::btnReadTableClick);
        btnWriteTable = f.button("btnWriteTable", "Записать таблицу", {}, &T::btnWriteTableClick);
        btnInitTable = f.button("btnInitTable", "Инициализировать таблицы", {}, &T::btnInitTableClick);
        btnShowTablesDlg = f.button("btnShowTablesDlg", "Редактирование таблиц...", {}, &T::btnShowTablesDlgClick);
        btnExportTables = f.button("btnExportTables", "Сохранить таблицы в файл", {}, &T::btnExportTablesClick);
        btnImportTables = f.button("btnImportTables", "Загрузить таблицы из файла", {}, &T::btnImportTablesClick);
    });
    Memo = f.listing("Memo", ScrollBars::Vertical);
}

void TfmTable::AddFieldLines(const QString& indent)
{
    TDriver& d = Driver();
    // A nonzero FieldType counts as a text field.
    const bool isText = d.FieldType();
    memoAdd(Memo, indent + labelled("Название поля", d.FieldName()));
    // The type line and the min and max lines take no indent, unlike the name and size lines.
    memoAdd(Memo, isText ? R("Тип поля: строка") : R("Тип поля: число"));
    memoAdd(Memo, indent + labelled("Размер поля", QString::number(d.FieldSize())));
    if (!isText) {
        memoAdd(Memo, labelled("Мин. значение", QString::number(uint32_t(d.MINValueOfField()))));
        memoAdd(Memo, labelled("Макс. значение", QString::number(uint32_t(d.MAXValueOfField()))));
    }
}

void TfmTable::UpdateValue()
{
    TDriver& d = Driver();
    const bool isText = d.FieldType();
    // Only the property matching the field type is read; the other argument gets a dummy.
    edtValue->setText(fmuTable::FieldValueText(isText, isText ? d.ValueOfFieldString() : QString(),
                                               isText ? 0 : d.ValueOfFieldInteger()));
}

void TfmTable::btnGetTableStructClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    d.setTableNumber(seTableNumber->value());
    // On a nonzero result the memo stays empty.
    if (d.GetTableStruct() != 0)
        return;
    memoAdd(Memo, labelled("Название таблицы", d.TableName()));
    memoAdd(Memo, labelled("Количество рядов", QString::number(d.RowNumber())));
    memoAdd(Memo, labelled("Количество полей", QString::number(d.FieldNumber())));
}

void TfmTable::btnGetFieldStructClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    d.setTableNumber(seTableNumber->value());
    // The row number is left as it was; only table and field are set for a structure query.
    d.setFieldNumber(seFieldNumber->value());
    if (d.GetFieldStruct() != 0)
        return;
    AddFieldLines(QString());
}

void TfmTable::btnReadTableClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    d.setTableNumber(seTableNumber->value());
    d.setFieldNumber(seFieldNumber->value());
    d.setRowNumber(seRowNumber->value());
    if (d.ReadTable() != 0)
        return;
    AddFieldLines(QString());
    UpdateValue();
}

void TfmTable::btnWriteTableClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    d.setTableNumber(seTableNumber->value());
    d.setFieldNumber(seFieldNumber->value());
    d.setRowNumber(seRowNumber->value());
    // The value always goes as text; the driver converts it for a number field.
    d.setValueOfFieldString(edtValue->text());
    if (d.WriteTable() != 0)
        return;
    // After a write the memo shows the field structure under a heading, with its name and size
    // lines indented by four spaces.
    memoAdd(Memo, R("Структура поля") + QLatin1Char(':'));
    AddFieldLines(QStringLiteral("    "));
    UpdateValue();
}

void TfmTable::btnInitTableClick()
{
    // Asked before the bracket, so a No sends nothing to the register.
    if (!dialogs::current().question(this, dialogs::MessageKind::WarningYesNo, R("Инициализировать таблицы"),
                                     R("Вы уверены?")))
        return;
    OperationScope scope(this);
    Driver().InitTable();
}

void TfmTable::btnShowTablesDlgClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // The handle of the window the page sits in: the editor is modal to it.
    d.setParentWnd(int32_t(window()->winId()));
    d.ShowTablesDlg();
}

void TfmTable::btnExportTablesClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // The edit's text is passed as typed, empty included.
    d.setFileName(edtFileName->text());
    d.ExportTables();
}

void TfmTable::btnImportTablesClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setFileName(edtFileName->text());
    d.ImportTables();
}

void TfmTable::btnOpenFileClick()
{
    dialogs::FileRequest request;
    // The whole edit text is used as the starting directory.
    request.directory = edtFileName->text();
    request.filter = QStringLiteral("CSV (*.csv);;ALL (*)");
    request.defaultSuffix = QStringLiteral("csv");
    // A cancelled dialog returns an empty name, and the edit then keeps its text.
    const QString fileName = dialogs::current().saveFileName(this, request);
    if (!fileName.isEmpty())
        edtFileName->setText(fileName);
}
