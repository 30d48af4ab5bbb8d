#pragma once
// TfmTable ("Таблицы"): reads and writes single fields of the register's settings tables, shows
// the structure of a table or of a field, initialises all tables after a question, opens the
// driver's own table editor, and has the driver save all tables to a file or load them from one.
//
// The page tests the result codes itself (it never calls Check): answers are written only on 0,
// and the result panel of the main window shows the code in every case.

#include "tester/pages.h"

#include <QString>

#include <cstdint>

class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

namespace fmuTable {

// The text a field's value shows in edtValue: the text of a text field, the number of a number
// field as an unsigned 32-bit decimal (-1 shows 4294967295).
QString FieldValueText(bool isText, const QString& text, int32_t number);

} // namespace fmuTable

class TfmTable : public TPage {
    Q_OBJECT
public:
    explicit TfmTable(QWidget* parent = nullptr);

    void btnGetTableStructClick();
    void btnGetFieldStructClick();
    void btnReadTableClick();
    void btnWriteTableClick();
    void btnInitTableClick();
    void btnShowTablesDlgClick();
    void btnExportTablesClick();
    void btnImportTablesClick();
    void btnOpenFileClick();

    QSpinBox* seTableNumber = nullptr;
    QSpinBox* seRowNumber = nullptr;
    QSpinBox* seFieldNumber = nullptr;
    QLineEdit* edtValue = nullptr;
    QLineEdit* edtFileName = nullptr;
    QPlainTextEdit* Memo = nullptr;
    QPushButton* btnOpenFile = nullptr;
    QPushButton* btnGetTableStruct = nullptr;
    QPushButton* btnGetFieldStruct = nullptr;
    QPushButton* btnReadTable = nullptr;
    QPushButton* btnWriteTable = nullptr;
    QPushButton* btnInitTable = nullptr;
    QPushButton* btnShowTablesDlg = nullptr;
    QPushButton* btnExportTables = nullptr;
    QPushButton* btnImportTables = nullptr;

private:
    // The field lines of the last field the driver reported; `indent` goes before the name and
    // size lines.
    void AddFieldLines(const QString& indent);
    // edtValue := the field's value as the driver holds it.
    void UpdateValue();
};
