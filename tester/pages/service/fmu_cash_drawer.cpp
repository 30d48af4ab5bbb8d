#include "tester/pages/service/fmu_cash_drawer.h"

#include "common/lang_utils.h"
#include "driver/untdriver.h"
#include "tester/guard.h"
#include "tester/page_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

#include <climits>

TfmCashDrawer::TfmCashDrawer(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmCashDrawer"));
    setWindowTitle(QStringLiteral("Денежный ящик"));

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    auto* label = new QLabel(GetRes("Номер денежного ящика:"), this);
    label->setObjectName(QStringLiteral("lblDrawer"));
    seDrawer = new QSpinBox(this);
    seDrawer->setObjectName(QStringLiteral("seDrawer"));
    seDrawer->setRange(INT_MIN, INT_MAX);
    seDrawer->setValue(0);
    seDrawer->setMinimumWidth(seDrawer->fontMetrics().horizontalAdvance(QStringLiteral("-00000000000")) + 32);
    label->setBuddy(seDrawer);
    grid->addWidget(label, 0, 0);
    grid->addWidget(seDrawer, 0, 1, Qt::AlignLeft);
    grid->setColumnStretch(2, 1);

    btnOpenDrawer = addButtonRow(layout, this, {{QStringLiteral("btnOpenDrawer"), GetRes("Открыть денежный ящик")}},
                                 true)[0];
    layout->addStretch(1);

    connectClick(btnOpenDrawer, this, &TfmCashDrawer::btnOpenDrawerClick);
}

void TfmCashDrawer::btnOpenDrawerClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    d.setDrawerNumber(seDrawer->value());
    d.OpenDrawer();
}
