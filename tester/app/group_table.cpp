#include "tester/app/group_table.h"

#include "common/lang_utils.h"
#include "tester/pages/fiscal-storage/fmu_fn.h"
#include "tester/pages/fiscal-storage/fmu_fn_data.h"
#include "tester/pages/fiscal-storage/fmu_fn_ofd.h"
#include "tester/pages/fiscal-storage/fmu_fn_fiscalization.h"
#include "tester/pages/fiscal-storage/fmu_rnm.h"
#include "tester/pages/service/fmu_auth_key.h"
#include "tester/pages/service/fmu_cash_drawer.h"
#include "tester/pages/service/fmu_date_time.h"
#include "tester/pages/service/fmu_reboot.h"
#include "tester/pages/service/fmu_reset_settings.h"
#include "tester/pages/service/fmu_cash_totalizer.h"
#include "tester/pages/service/fmu_table.h"
#include "tester/pages/service/fmu_totalizers.h"
#include "tester/pages/service/fmu_work_totalizer.h"
#include "tester/pages/service/fmu_write_serial.h"
#include "tester/pages/status-print/fmu_device_status.h"
#include "tester/pages/status-print/fmu_full_status.h"
#include "tester/pages/status-print/fmu_reports.h"

QStringList GroupNames()
{
    return {GetRes("Состояние"),
            GetRes("ФН сервис"),
            GetRes("ФН чеки (ФФД 1.05-1.2)"),
            GetRes("Чеки (ФФД 1.0)"),
            GetRes("Отчеты"),
            GetRes("Печать текста"),
            GetRes("Печать графики"),
            GetRes("Параметры устройства"),
            GetRes("Сервис"),
            GetRes("БД чеков"),
            GetRes("Прочее"),
            QStringLiteral("Tallimar")};
}

const std::vector<TGroupLine>& GroupLines()
{
    // One line per page: {group, tab caption, pageClass<TfmXxx>()}, in the group's tab order.
    static const std::vector<TGroupLine> lines = {
        {1, GetRes("Запросы"), pageClass<TfmDeviceStatus>()},
        {1, GetRes("Полное состояние"), pageClass<TfmFullStatus>()},
        {2, GetRes("Состояние ФН"), pageClass<TfmFN>()},
        {2, GetRes("Фискализация ФН"), pageClass<TfmFNFiscalization>()},
        {2, GetRes("Данные"), pageClass<TfmFNData>()},
        {2, GetRes("ОФД"), pageClass<TfmFNOFD>()},
        {2, GetRes("РНМ"), pageClass<TfmRNM>()},
        {5, GetRes("Отчеты"), pageClass<TfmReports>()},
        {8, GetRes("Таблицы"), pageClass<TfmTable>()},
        {8, GetRes("Регистры"), pageClass<TfmTotalizers>()},
        {8, GetRes("Денежные регистры"), pageClass<TfmCashTotalizer>()},
        {8, GetRes("Операционные регистры"), pageClass<TfmWorkTotalizer>()},
        {9, GetRes("Дата и время"), pageClass<TfmDateTime>()},
        {9, GetRes("Программирование"), pageClass<TfmWriteSerial>()},
        {9, GetRes("Обнуление"), pageClass<TfmResetSettings>()},
        {9, GetRes("Денежный ящик"), pageClass<TfmCashDrawer>()},
        {9, GetRes("Авторизация"), pageClass<TfmAuthKey>()},
        {9, GetRes("Перезагрузка"), pageClass<TfmReboot>()},
    };
    return lines;
}

TPageGroupTable GroupTable()
{
    return GroupTable([](const TGroupLine&) { return true; });
}

TPageGroupTable GroupTable(const std::function<bool(const TGroupLine&)>& keep)
{
    TPageGroupTable table;
    for (const QString& name : GroupNames())
        table.push_back(TPageGroup{name, {}});
    for (const TGroupLine& line : GroupLines())
        if (line.group >= 1 && line.group <= int(table.size()) && keep(line))
            table[size_t(line.group - 1)].pages.push_back(TPageEntry{line.caption, line.cls});
    return table;
}

TPagePlace FindPage(const QString& className)
{
    const TPageGroupTable table = GroupTable();
    for (size_t g = 0; g < table.size(); ++g)
        for (size_t t = 0; t < table[g].pages.size(); ++t)
            if (table[g].pages[t].cls.name == className)
                return TPagePlace{int(g), int(t)};
    return {};
}
