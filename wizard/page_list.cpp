#include "wizard/page_list.h"

#include "wizard/fmu_check_status.h"
#include "wizard/fmu_ffd.h"
#include "wizard/fmu_select_client_type.h"
#include "wizard/fmu_select_work_type.h"
#include "wizard/fmu_serial.h"
#include "wizard/pages_connect.h"

namespace wizard {

namespace {

template <class Page>
TParamPage* make(const WizardOptions&)
{
    return new Page;
}

} // namespace

const std::vector<PageEntry>& PageList()
{
    static const std::vector<PageEntry> list = {
        {pc::TfmConnectDevice, "Подключите устройство", make<TfmConnectDevice>},
        {pc::TfmSearchDevice, "Поиск устройств", {}},
        {pc::TfmSelectWorkType, "Выберите тип работы", make<TfmSelectWorkType>},
        {pc::TfmSelectClientType, "Выберите тип работы", make<TfmSelectClientType>},
        {pc::TfmEnterSerial, "Введите заводской номер", make<TfmEnterSerial>},
        {pc::TfmOFDParams, "Настройки ОФД", {}},
        {pc::TfmUserParams, "Настройки места установки ККТ", {}},
        {pc::TfmWorkMode, "Тип налогообложения и режим работы ККТ", {}},
        {pc::TfmINN, "Введите ИНН и РНМ ККТ", {}},
        {pc::TfmFiscalizationBefore, "Регистрация ККТ", {}},
        {pc::TfmFiscalizationInfo, "Печать чека о фискализации", {}},
        {pc::TfmSelectNetType, "Выберите тип подключения к ОФД", {}},
        {pc::TfmEthernetParams, "Параметры Ethernet", {}},
        {pc::TfmRNDISParams, "Настройки подключения RNDIS", {}},
        {pc::TfmWiFiParams, "Настройки подключения WiFi", {}},
        {pc::TfmCheckRNDIS, "Проверка связи по RNDIS", {}},
        {pc::TfmOFDExchangeState, "Проверка отправки данных в ОФД", {}},
        {pc::TfmFinalMessage, "Завершение", {}},
        {pc::TfmSelectPortType, "Выберите тип подключения к ККТ", make<TfmSelectPortType>},
        {pc::TfmTCPParams, "Параметры подключения по TCP",
         [](const WizardOptions& o) -> TParamPage* { return new TfmTCPParams(o.announcePort); }},
        {pc::TfmCheckEthernet, "Проверка связи по Ethernet", {}},
        {pc::TfmBeforeCloseFN, "Закрытие архива ФН", {}},
        {pc::TfmFFD, "Версия ФФД", make<TfmFFD>},
        {pc::TfmCloseFN, "Закрытие архива ФН", {}},
        {pc::TfmKKTParamsX5, "Сохранить параметры ФР (X5)", {}},
        {pc::TfmOpenRegParamsX5, "Открыть файл с парметрами (X5)", {}},
        {pc::TFmCheckStatusBeforeCloseFN, "Проверка состояния", make<TFmCheckStatusBeforeCloseFN>},
        {pc::TfmRegParamsX5, "Параметры регистрации (X5)", {}},
        {pc::TfmCalculationStateReport, "Отчет о текущем состоянии расчетов", {}},
        {pc::TFmCheckStatusBeforeRegistration, "Проверка состояния", make<TFmCheckStatusBeforeRegistration>},
        {pc::TFmCheckStatusBeforeReRegistration, "Проверка состояния", make<TFmCheckStatusBeforeReRegistration>},
    };
    return list;
}

} // namespace wizard
