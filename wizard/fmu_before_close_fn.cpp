/*
 * A page with one edit for the cashier's name and position. Its Next refuses an empty entry,
 * writes the text into the register's table and names the archive closing page as the successor.
 */
#include "wizard/fmu_before_close_fn.h"

#include "common/errors.h"
#include "wizard/controller.h"
#include "wizard/page_list.h"
#include "wizard/wizard_driver.h"
#include "wizard/wizard_page_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

namespace wizard {

TfmBeforeCloseFN::TfmBeforeCloseFN(QWidget* parent) : TParamPage(parent)
{
    auto* l = PageLayout(this, "fmBeforeCloseFN");
    l->addWidget(MakeLabel(
        this, QStringLiteral("Введите имя и должность кассира и нажмите \"Далее\", \r\nчтобы закрыть архив ФН")));
    l->addSpacing(12);
    auto* grid = new QGridLayout;
    l->addLayout(grid);
    edtCashier = AddEditRow(grid, QStringLiteral("Имя и должность кассира:"), "edtCashier", 64);
    grid->setColumnStretch(1, 1);
    l->addStretch(1);
}

void TfmBeforeCloseFN::Next()
{
    // Only an empty text is refused, and blanks alone pass. The check comes before the write, so
    // an empty name never reaches the register.
    if (edtCashier->text().isEmpty())
        throw UserError(QStringLiteral("Введите имя и должность кассира"));
    WriteTableStr(2, 30, 2, edtCashier->text());
    // The successor is set only after the write, so a write that throws leaves NextPageClass as it
    // was.
    Controller().NextPageClass = pc::TfmCloseFN;
}

} // namespace wizard
