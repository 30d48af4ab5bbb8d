/*
 * Builds the "Обнуление" page with three buttons, one per reset kind. Each handler wraps its one
 * driver call in an OperationScope on the page, so the bracket covers exactly that call and ends
 * when the handler returns.
 */
#include "tester/pages/service/fmu_reset_settings.h"

#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"

TfmResetSettings::TfmResetSettings(QWidget* parent) : TPage(parent)
{
    using T = TfmResetSettings;
    PageForm f(this, "fmResetSettings", "Обнуление", Texts::Resource);
    f.form([&] {
        btnResetSettings = f.button("btnResetSettings", "Технологическое обнуление", {}, &T::btnResetSettingsClick);
        f.newRow();
        btnResetSummary = f.button("btnResetSummary", "Общее гашение", {}, &T::btnResetSummaryClick);
        f.newRow();
        btnInitEEPROM = f.button("btnInitEEPROM", "Инициализировать EEPROM", {}, &T::btnInitEEPROMClick);
        // A plain label beside the EEPROM button; it has no handler.
        f.label("lblInitEEPROM", "(для Белорусского ФР)");
    });
    f.stretch();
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
