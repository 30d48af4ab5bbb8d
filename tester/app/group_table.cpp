/*
 * Holds the main window's page layout as data: group names in list order, and a static list of
 * lines, each tying a page class to a group number from 1 and a tab caption. GroupTable first
 * makes one entry per name, then walks the lines in order and appends each accepted page to its
 * group. Tab order is therefore line order within a group, and a group left without pages still
 * appears, empty. FindPage rebuilds the whole table and searches it by class name. The group
 * numbers in the lines are positions in GroupNames, so the two lists must change together.
 */
#include "tester/app/group_table.h"

#include "common/lang_utils.h"
#include "tester/pages/fiscal-storage/fmu_fn.h"
#include "tester/pages/fiscal-storage/fmu_fn_agent.h"
#include "tester/pages/fiscal-storage/fmu_fn_check_attributes.h"
#include "tester/pages/fiscal-storage/fmu_fn_archive.h"
#include "tester/pages/fiscal-storage/fmu_fn_data.h"
#include "tester/pages/fiscal-storage/fmu_fn_fiscalization.h"
#include "tester/pages/fiscal-storage/fmu_fn_ktn.h"
#include "tester/pages/fiscal-storage/fmu_fn_ktn2.h"
#include "tester/pages/fiscal-storage/fmu_fn_ofd.h"
#include "tester/pages/fiscal-storage/fmu_fn_operation.h"
#include "tester/pages/fiscal-storage/fmu_fn_operation2.h"
#include "tester/pages/fiscal-storage/fmu_fn_tag.h"
#include "tester/pages/fiscal-storage/fmu_rnm.h"
#include "tester/pages/payments/fmu_tallimar.h"
#include "tester/pages/service/fmu_auth_key.h"
#include "tester/pages/service/fmu_cash_control.h"
#include "tester/pages/service/fmu_cash_core.h"
#include "tester/pages/service/fmu_cash_drawer.h"
#include "tester/pages/service/fmu_cash_totalizer.h"
#include "tester/pages/service/fmu_command.h"
#include "tester/pages/service/fmu_connection.h"
#include "tester/pages/service/fmu_connection_test.h"
#include "tester/pages/service/fmu_date_time.h"
#include "tester/pages/service/fmu_db.h"
#include "tester/pages/service/fmu_db_session.h"
#include "tester/pages/service/fmu_extended_service.h"
#include "tester/pages/service/fmu_find_device.h"
#include "tester/pages/service/fmu_firmware_update.h"
#include "tester/pages/service/fmu_font.h"
#include "tester/pages/service/fmu_ibm_printer.h"
#include "tester/pages/service/fmu_loader.h"
#include "tester/pages/service/fmu_logic_device.h"
#include "tester/pages/service/fmu_minimize_ef.h"
#include "tester/pages/service/fmu_non_clearable_summ.h"
#include "tester/pages/service/fmu_presenter.h"
#include "tester/pages/service/fmu_print_check_attribute_params.h"
#include "tester/pages/service/fmu_print_server.h"
#include "tester/pages/service/fmu_read_dump.h"
#include "tester/pages/service/fmu_reboot.h"
#include "tester/pages/service/fmu_reset_settings.h"
#include "tester/pages/service/fmu_sd_card.h"
#include "tester/pages/service/fmu_table.h"
#include "tester/pages/service/fmu_tax_officer.h"
#include "tester/pages/service/fmu_tax_officer_2.h"
#include "tester/pages/service/fmu_test.h"
#include "tester/pages/service/fmu_totalizers.h"
#include "tester/pages/service/fmu_wares.h"
#include "tester/pages/service/fmu_work_totalizer.h"
#include "tester/pages/service/fmu_write_serial.h"
#include "tester/pages/status-print/fmu_2d_barcode.h"
#include "tester/pages/status-print/fmu_device_status.h"
#include "tester/pages/status-print/fmu_full_status.h"
#include "tester/pages/status-print/fmu_pdf417.h"
#include "tester/pages/status-print/fmu_print_attribute.h"
#include "tester/pages/status-print/fmu_print_barcode.h"
#include "tester/pages/status-print/fmu_print_barcode_printer.h"
#include "tester/pages/status-print/fmu_print_buffer.h"
#include "tester/pages/status-print/fmu_print_header.h"
#include "tester/pages/status-print/fmu_print_image.h"
#include "tester/pages/status-print/fmu_print_image2.h"
#include "tester/pages/status-print/fmu_print_line.h"
#include "tester/pages/status-print/fmu_print_operations.h"
#include "tester/pages/status-print/fmu_print_test.h"
#include "tester/pages/status-print/fmu_print_text.h"
#include "tester/pages/status-print/fmu_receipt.h"
#include "tester/pages/status-print/fmu_reports.h"
#include "tester/pages/status-print/fmu_test_encoding.h"
#include "tester/pages/status-print/fmu_test_multi_receipt.h"
#include "tester/pages/status-print/fmu_test_receipt.h"

// A name's position gives the group number used by the lines, counting from 1: the first name is
// group 1 and the twelfth is group 12. Inserting or moving a name shifts the group of every page
// numbered after it. GetRes runs on every call; nothing here is cached.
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

// The vector is built once, on the first call, because it is a function-local static. Captions
// therefore hold the GetRes texts of that first call, and every later call returns the same
// object.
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
        {2, GetRes("Архив ФН"), pageClass<TfmFNArchive>()},
        {2, GetRes("РНМ"), pageClass<TfmRNM>()},
        {3, GetRes("Операции ФН"), pageClass<TfmFNOperation>()},
        {3, GetRes("Атрибуты чека"), pageClass<TfmFNCheckAttributes>()},
        {3, GetRes("Теги ОФД"), pageClass<TfmFNTag>()},
        {3, GetRes("Чек коррекции (ФФД 1.05)"), pageClass<TfmFNOperation2>()},
        {3, GetRes("КТ"), pageClass<TfmFNKTN>()},
        {3, GetRes("КТ 2"), pageClass<TfmFNKTN2>()},
        {3, GetRes("Агент"), pageClass<TfmFNAgent>()},
        {4, GetRes("Регистрация (устаревш.)"), pageClass<TfmReceipt>()},
        {4, GetRes("Тестовый чек"), pageClass<TfmTestReceipt>()},
        {4, GetRes("Тестовые чеки"), pageClass<TfmTestMultiReceipt>()},
        {5, GetRes("Отчеты"), pageClass<TfmReports>()},
        {6, GetRes("Текст"), pageClass<TfmPrintText>()},
        {6, GetRes("Клише"), pageClass<TfmPrintHeader>()},
        {6, GetRes("Реквизиты"), pageClass<TfmPrintAttribute>()},
        {6, GetRes("Буфер"), pageClass<TfmPrintBuffer>()},
        {6, GetRes("Операции"), pageClass<TfmPrintOperations>()},
        {6, GetRes("Тесты"), pageClass<TfmPrintTest>()},
        {6, GetRes("Кодировки"), pageClass<TfmTestEncoding>()},
        {7, GetRes("Изображение"), pageClass<TfmPrintImage>()},
        {7, GetRes("Изображение из файла"), pageClass<TfmPrintImage2>()},
        {7, GetRes("Штрихкод"), pageClass<TfmPrintBarcode>()},
        {7, GetRes("Штрихкод 2"), pageClass<TfmPrintBarcodePrinter>()},
        {7, GetRes("Линия"), pageClass<TfmPrintLine>()},
        {7, GetRes("2D штрихкод"), pageClass<Tfm2DBarcode>()},
        {7, GetRes("PDF417"), pageClass<TfmPDF417>()},
        {8, GetRes("Таблицы"), pageClass<TfmTable>()},
        {8, GetRes("Регистры"), pageClass<TfmTotalizers>()},
        {8, GetRes("Денежные регистры"), pageClass<TfmCashTotalizer>()},
        {8, GetRes("Операционные регистры"), pageClass<TfmWorkTotalizer>()},
        {8, GetRes("Шрифты"), pageClass<TfmFont>()},
        {8, GetRes("Товары"), pageClass<TfmWares>()},
        {8, GetRes("Загрузчик"), pageClass<TfmLoader>()},
        {8, GetRes("Необнуляемые суммы"), pageClass<TfmNonClearableSumm>()},
        {8, GetRes("Печать реквизитов"), pageClass<TfmPrintCheckAttributeParams>()},
        {8, GetRes("Минимизация ЭФ"), pageClass<TfmMinimizeEF>()},
        {9, GetRes("Прошивка"), pageClass<TfmFirmwareUpdate>()},
        {9, GetRes("Дата и время"), pageClass<TfmDateTime>()},
        {9, GetRes("Программирование"), pageClass<TfmWriteSerial>()},
        {9, GetRes("Обнуление"), pageClass<TfmResetSettings>()},
        {9, GetRes("Дамп"), pageClass<TfmReadDump>()},
        {9, GetRes("Денежный ящик"), pageClass<TfmCashDrawer>()},
        {9, GetRes("SD-карта"), pageClass<TfmSDCard>()},
        {9, GetRes("НИ"), pageClass<TfmTaxOfficer>()},
        {9, GetRes("НИ 2"), pageClass<TfmTaxOfficer2>()},
        {9, GetRes("Авторизация"), pageClass<TfmAuthKey>()},
        {9, GetRes("Перезагрузка"), pageClass<TfmReboot>()},
        {10, GetRes("БД чеков"), pageClass<TfmDB>()},
        {10, GetRes("Контрольная лента"), pageClass<TfmDBSession>()},
        {11, GetRes("Расширенное"), pageClass<TfmExtendedService>()},
        {11, GetRes("Проверка связи"), pageClass<TfmConnectionTest>()},
        {11, GetRes("ЛУ"), pageClass<TfmLogicDevice>()},
        {11, GetRes("Поиск устройства"), pageClass<TfmFindDevice>()},
        {11, GetRes("Сервер печати"), pageClass<TfmPrintServer>()},
        {11, QStringLiteral("CashControl"), pageClass<TfmCashControl>()},
        {11, GetRes("Презентер"), pageClass<TfmPresenter>()},
        {11, GetRes("Принтер IBM"), pageClass<TfmIBMPrinter>()},
        {11, GetRes("Команда"), pageClass<TfmCommand>()},
        {11, QStringLiteral("CashCore"), pageClass<TfmCashCore>()},
        {11, GetRes("Тест"), pageClass<TfmTest>()},
        {11, GetRes("Связь"), pageClass<TfmConnection>()},
        {12, QStringLiteral("Tallimar"), pageClass<TfmTallimar>()},
    };
    return lines;
}

TPageGroupTable GroupTable()
{
    // Accepting every line yields all pages whose group number lies within the names list.
    return GroupTable([](const TGroupLine&) { return true; });
}

TPageGroupTable GroupTable(const std::function<bool(const TGroupLine&)>& keep)
{
    TPageGroupTable table;
    // Groups are created before any page, so row index stays group - 1 even for a group that no
    // line fills.
    for (const QString& name : GroupNames())
        table.push_back(TPageGroup{name, {}});
    for (const TGroupLine& line : GroupLines())
        if (line.group >= 1 && line.group <= int(table.size()) && keep(line))
            table[size_t(line.group - 1)].pages.push_back(TPageEntry{line.caption, line.cls});
    return table;
}

TPagePlace FindPage(const QString& className)
{
    // The search always uses the unfiltered table, so a place found here can differ from the tab
    // index in a window built with a keep filter.
    const TPageGroupTable table = GroupTable();
    // The first match wins, scanning groups and then tabs from 0. The second line of group 1 gives
    // {0, 1}, and a class listed twice is found at its earliest place.
    for (size_t g = 0; g < table.size(); ++g)
        for (size_t t = 0; t < table[g].pages.size(); ++t)
            if (table[g].pages[t].cls.name == className)
                return TPagePlace{int(g), int(t)};
    // A default TPagePlace, {-1, -1}, whose found() is false.
    return {};
}
