#include "tester/pages/service/fmu_reset_settings.h"

#include "common/lang_utils.h"
#include "driver/untdriver.h"
#include "tester/guard.h"
#include "tester/page_helpers.h"

#include <QGridLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfmResetSettings::TfmResetSettings(QWidget* parent) : TPage(parent)
{
    setObjectName(QStringLiteral("fmResetSettings"));
    setWindowTitle(QStringLiteral("Обнуление"));

    btnResetSettings = makeButton(this, QStringLiteral("btnResetSettings"), GetRes("Технологическое обнуление"));
    btnResetSummary = makeButton(this, QStringLiteral("btnResetSummary"), GetRes("Общее гашение"));
    btnInitEEPROM = makeButton(this, QStringLiteral("btnInitEEPROM"), GetRes("Инициализировать EEPROM"));
    auto* note = new QLabel(GetRes("(для Белорусского ФР)"), this);
    note->setObjectName(QStringLiteral("lblInitEEPROM"));

    auto* layout = new QVBoxLayout(this);
    auto* grid = new QGridLayout;
    layout->addLayout(grid);
    grid->addWidget(btnResetSettings, 0, 0);
    grid->addWidget(btnResetSummary, 1, 0);
    grid->addWidget(btnInitEEPROM, 2, 0);
    grid->addWidget(note, 2, 1);
    grid->setColumnStretch(2, 1);
    layout->addStretch(1);

    connectClick(btnResetSettings, this, &TfmResetSettings::btnResetSettingsClick);
    connectClick(btnResetSummary, this, &TfmResetSettings::btnResetSummaryClick);
    connectClick(btnInitEEPROM, this, &TfmResetSettings::btnInitEEPROMClick);
}

void TfmResetSettings::btnResetSettingsClick()
{
    OperationScope scope(this);
    Driver().ResetSettings();
}

void TfmResetSettings::btnResetSummaryClick()
{
    OperationScope scope(this);
    Driver().ResetSummary();
}

void TfmResetSettings::btnInitEEPROMClick()
{
    OperationScope scope(this);
    Driver().InitEEPROM();
}
