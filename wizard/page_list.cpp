/*
 * Maps each page class name to its caption and to a factory that creates the page from
 * WizardOptions. PageList builds the table once, on its first call, and hands the same vector to
 * every caller. NextPageClass values from the pc constants are matched against className. Every
 * entry here has a factory: all but one use make, and only TfmTCPParams reads the options, taking
 * its announcement port from them.
 */
#include "wizard/page_list.h"

#include "wizard/fmu_before_close_fn.h"
#include "wizard/fmu_calculation_state_report.h"
#include "wizard/fmu_check_ethernet.h"
#include "wizard/fmu_check_rndis.h"
#include "wizard/fmu_check_status.h"
#include "wizard/fmu_close_fn.h"
#include "wizard/fmu_ethernet_params.h"
#include "wizard/fmu_ffd.h"
#include "wizard/fmu_final_message.h"
#include "wizard/fmu_fiscalization_before.h"
#include "wizard/fmu_fiscalization_info.h"
#include "wizard/fmu_inn.h"
#include "wizard/fmu_kkt_params_x5.h"
#include "wizard/fmu_ofd_exchange_state.h"
#include "wizard/fmu_ofd_params.h"
#include "wizard/fmu_open_reg_params_x5.h"
#include "wizard/fmu_reg_params_x5.h"
#include "wizard/fmu_rndis_params.h"
#include "wizard/fmu_search_device.h"
#include "wizard/fmu_select_client_type.h"
#include "wizard/fmu_select_net_type.h"
#include "wizard/fmu_select_work_type.h"
#include "wizard/fmu_serial.h"
#include "wizard/fmu_user_params.h"
#include "wizard/fmu_wifi_params.h"
#include "wizard/fmu_work_mode.h"
#include "wizard/pages_connect.h"

namespace wizard {

namespace {

// Ignores the options and default-constructs Page; the page is returned without a parent, so
// whoever calls the factory owns it.
template <class Page>
TParamPage* make(const WizardOptions&)
{
    return new Page;
}

} // namespace

const std::vector<PageEntry>& PageList()
{
    // A function-local static, built on the first call only. Captions repeat: the three
    // status-check pages share one, as do the two archive-closing pages and the two work-type
    // pages, so className alone tells pages apart.
    static const std::vector<PageEntry> list = {
        {pc::TfmConnectDevice, "Подключите устройство", make<TfmConnectDevice>},
        {pc::TfmSearchDevice, "Поиск устройств", make<TfmSearchDevice>},
        {pc::TfmSelectWorkType, "Выберите тип работы", make<TfmSelectWorkType>},
        {pc::TfmSelectClientType, "Выберите тип работы", make<TfmSelectClientType>},
        {pc::TfmEnterSerial, "Введите заводской номер", make<TfmEnterSerial>},
        {pc::TfmOFDParams, "Настройки ОФД", make<TfmOFDParams>},
        {pc::TfmUserParams, "Настройки места установки ККТ", make<TfmUserParams>},
        {pc::TfmWorkMode, "Тип налогообложения и режим работы ККТ", make<TfmWorkMode>},
        {pc::TfmINN, "Введите ИНН и РНМ ККТ", make<TfmINN>},
        {pc::TfmFiscalizationBefore, "Регистрация ККТ", make<TfmFiscalizationBefore>},
        {pc::TfmFiscalizationInfo, "Печать чека о фискализации", make<TfmFiscalizationInfo>},
        {pc::TfmSelectNetType, "Выберите тип подключения к ОФД", make<TfmSelectNetType>},
        {pc::TfmEthernetParams, "Параметры Ethernet", make<TfmEthernetParams>},
        {pc::TfmRNDISParams, "Настройки подключения RNDIS", make<TfmRNDISParams>},
        {pc::TfmWiFiParams, "Настройки подключения WiFi", make<TfmWiFiParams>},
        {pc::TfmCheckRNDIS, "Проверка связи по RNDIS", make<TfmCheckRNDIS>},
        {pc::TfmOFDExchangeState, "Проверка отправки данных в ОФД", make<TfmOFDExchangeState>},
        {pc::TfmFinalMessage, "Завершение", make<TfmFinalMessage>},
        {pc::TfmSelectPortType, "Выберите тип подключения к ККТ", make<TfmSelectPortType>},
        {pc::TfmTCPParams, "Параметры подключения по TCP",
         [](const WizardOptions& o) -> TParamPage* { return new TfmTCPParams(o.announcePort); }},
        {pc::TfmCheckEthernet, "Проверка связи по Ethernet", make<TfmCheckEthernet>},
        {pc::TfmBeforeCloseFN, "Закрытие архива ФН", make<TfmBeforeCloseFN>},
        {pc::TfmFFD, "Версия ФФД", make<TfmFFD>},
        {pc::TfmCloseFN, "Закрытие архива ФН", make<TfmCloseFN>},
        {pc::TfmKKTParamsX5, "Сохранить параметры ФР (X5)", make<TfmKKTParamsX5>},
        {pc::TfmOpenRegParamsX5, "Открыть файл с парметрами (X5)", make<TfmOpenRegParamsX5>},
        {pc::TFmCheckStatusBeforeCloseFN, "Проверка состояния", make<TFmCheckStatusBeforeCloseFN>},
        {pc::TfmRegParamsX5, "Параметры регистрации (X5)", make<TfmRegParamsX5>},
        {pc::TfmCalculationStateReport, "Отчет о текущем состоянии расчетов", make<TfmCalculationStateReport>},
        {pc::TFmCheckStatusBeforeRegistration, "Проверка состояния", make<TFmCheckStatusBeforeRegistration>},
        {pc::TFmCheckStatusBeforeReRegistration, "Проверка состояния", make<TFmCheckStatusBeforeReRegistration>},
    };
    // Returned by reference; every className and caption points at a string literal or pc constant
    // that lives for the whole program.
    return list;
}

} // namespace wizard
