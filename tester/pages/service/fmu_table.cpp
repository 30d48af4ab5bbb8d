#include "tester/pages/service/fmu_table.h"

#include "common/dialogs.h"
#include "common/lang_utils.h"
#include "driver/untdriver.h"
#include "tester/guard.h"
#include "tester/page_helpers.h"

#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

namespace fmuTable {

QString FieldValueText(bool isText, const QString& text, int32_t number)
{
    return isText ? text : QString::number(uint32_t(number));
}

} // namespace fmuTable

namespace {

QString R(const char* text) { return GetRes(text); }

// Format("%s: %s") and kin: the label, ": " and the value.
QString labelled(const char* label, const QString& value) { return R(label) + QStringLiteral(": ") + value; }

// A spin edit without bounds.
QSpinBox* addSpin(QGridLayout* grid, int row, const QString& caption, const QString& objectName, int value)
{
    QWidget* parent = grid->parentWidget();
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QStringLiteral("lbl") + objectName.mid(2));
    auto* spin = new QSpinBox(parent);
    spin->setObjectName(objectName);
    spin->setRange(INT_MIN, INT_MAX);
    spin->setValue(value);
    label->setBuddy(spin);
    grid->addWidget(label, row, 0);
    grid->addWidget(spin, row, 1, Qt::AlignLeft);
    return spin;
}

} // namespace

TfmTable::TfmTable(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmTable"));
    setWindowTitle(QStringLiteral("Таблицы"));

    auto* layout = new QHBoxLayout(this);
    auto* left = new QVBoxLayout;
    layout->addLayout(left, 1);

    auto* grid = new QGridLayout;
    left->addLayout(grid);
    seTableNumber = addSpin(grid, 0, R("Номер таблицы:"), QStringLiteral("seTableNumber"), 1);
    seRowNumber = addSpin(grid, 1, R("Номер ряда:"), QStringLiteral("seRowNumber"), 1);
    seFieldNumber = addSpin(grid, 2, R("Номер поля:"), QStringLiteral("seFieldNumber"), 1);
    edtValue = addLabelledEdit(grid, 3, R("Значение:"), QStringLiteral("edtValue"),
                               QStringLiteral("0123456789012345678901234567890123456789"));
    edtFileName = addLabelledEdit(grid, 4, R("Имя файла:"), QStringLiteral("edtFileName"));
    btnOpenFile = makeButton(this, QStringLiteral("btnOpenFile"), QStringLiteral("..."));
    btnOpenFile->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    grid->addWidget(btnOpenFile, 4, 2);
    // The spin edits stay narrow; the value and the file name take the width.
    for (QSpinBox* s : {seTableNumber, seRowNumber, seFieldNumber})
        s->setMinimumWidth(s->fontMetrics().horizontalAdvance(QStringLiteral("-00000000000")) + 32);
    grid->setColumnStretch(1, 1);

    Memo = makeMemo(this, QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    left->addWidget(Memo, 1);

    auto* buttons = new QVBoxLayout;
    auto add = [this, buttons](const char* name, const char* caption) {
        QPushButton* b = makeButton(this, QString::fromLatin1(name), R(caption));
        buttons->addWidget(b);
        return b;
    };
    btnGetTableStruct = add("btnGetTableStruct", "Получить структуру таблицы");
    btnGetFieldStruct = add("btnGetFieldStruct", "Получить структуру поля");
    btnReadTable = add("btnReadTable", "Прочитать таблицу");
    btnWriteTable = add("btnWriteTable", "Записать таблицу");
    btnInitTable = add("btnInitTable", "Инициализировать таблицы");
    btnShowTablesDlg = add("btnShowTablesDlg", "Редактирование таблиц...");
    btnExportTables = add("btnExportTables", "Сохранить таблицы в файл");
    btnImportTables = add("btnImportTables", "Загрузить таблицы из файла");
    buttons->addStretch(1);
    layout->addLayout(buttons);

    connectClick(btnGetTableStruct, this, &TfmTable::btnGetTableStructClick);
    connectClick(btnGetFieldStruct, this, &TfmTable::btnGetFieldStructClick);
    connectClick(btnReadTable, this, &TfmTable::btnReadTableClick);
    connectClick(btnWriteTable, this, &TfmTable::btnWriteTableClick);
    connectClick(btnInitTable, this, &TfmTable::btnInitTableClick);
    connectClick(btnShowTablesDlg, this, &TfmTable::btnShowTablesDlgClick);
    connectClick(btnExportTables, this, &TfmTable::btnExportTablesClick);
    connectClick(btnImportTables, this, &TfmTable::btnImportTablesClick);
    connectClick(btnOpenFile, this, &TfmTable::btnOpenFileClick);
}

TfmTable::~TfmTable() = default;

void TfmTable::AddFieldLines(const QString& indent)
{
    TDriver& d = Driver();
    const bool isText = d.FieldType();
    memoAdd(Memo, indent + labelled("Название поля", d.FieldName()));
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
    edtValue->setText(fmuTable::FieldValueText(isText, isText ? d.ValueOfFieldString() : QString(),
                                               isText ? 0 : d.ValueOfFieldInteger()));
}

void TfmTable::btnGetTableStructClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    memoClear(Memo);
    d.setTableNumber(seTableNumber->value());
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
    memoAdd(Memo, R("Структура поля") + QLatin1Char(':'));
    AddFieldLines(QStringLiteral("    "));
    UpdateValue();
}

void TfmTable::btnInitTableClick()
{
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
    request.directory = edtFileName->text();
    request.filter = QStringLiteral("CSV (*.csv);;ALL (*.*)");
    request.defaultSuffix = QStringLiteral("csv");
    const QString fileName = dialogs::current().saveFileName(this, request);
    if (!fileName.isEmpty())
        edtFileName->setText(fileName);
}
