#pragma once
// The wizard's pages in the order the main window creates them. A page that is not built yet
// has no factory: it is not created, and a Next that names it leads to the first page.

#include "wizard/wizard_config.h"

#include <QtGlobal>

#include <functional>
#include <vector>

namespace wizard {

class TParamPage;

// What the pages are built with (tests change the announcement port).
struct WizardOptions {
    quint16 announcePort = kAnnouncePort;
};

struct PageEntry {
    const char* className;
    const char* caption;
    std::function<TParamPage*(const WizardOptions&)> create; // empty: not built yet
};

const std::vector<PageEntry>& PageList();

// Class names of the pages, for NextPageClass.
namespace pc {
inline constexpr char TfmConnectDevice[] = "TfmConnectDevice";
inline constexpr char TfmSearchDevice[] = "TfmSearchDevice";
inline constexpr char TfmSelectWorkType[] = "TfmSelectWorkType";
inline constexpr char TfmSelectClientType[] = "TfmSelectClientType";
inline constexpr char TfmEnterSerial[] = "TfmEnterSerial";
inline constexpr char TfmOFDParams[] = "TfmOFDParams";
inline constexpr char TfmUserParams[] = "TfmUserParams";
inline constexpr char TfmWorkMode[] = "TfmWorkMode";
inline constexpr char TfmINN[] = "TfmINN";
inline constexpr char TfmFiscalizationBefore[] = "TfmFiscalizationBefore";
inline constexpr char TfmFiscalizationInfo[] = "TfmFiscalizationInfo";
inline constexpr char TfmSelectNetType[] = "TfmSelectNetType";
inline constexpr char TfmEthernetParams[] = "TfmEthernetParams";
inline constexpr char TfmRNDISParams[] = "TfmRNDISParams";
inline constexpr char TfmWiFiParams[] = "TfmWiFiParams";
inline constexpr char TfmCheckRNDIS[] = "TfmCheckRNDIS";
inline constexpr char TfmOFDExchangeState[] = "TfmOFDExchangeState";
inline constexpr char TfmFinalMessage[] = "TfmFinalMessage";
inline constexpr char TfmSelectPortType[] = "TfmSelectPortType";
inline constexpr char TfmTCPParams[] = "TfmTCPParams";
inline constexpr char TfmCheckEthernet[] = "TfmCheckEthernet";
inline constexpr char TfmBeforeCloseFN[] = "TfmBeforeCloseFN";
inline constexpr char TfmFFD[] = "TfmFFD";
inline constexpr char TfmCloseFN[] = "TfmCloseFN";
inline constexpr char TfmKKTParamsX5[] = "TfmKKTParamsX5";
inline constexpr char TfmOpenRegParamsX5[] = "TfmOpenRegParamsX5";
inline constexpr char TFmCheckStatusBeforeCloseFN[] = "TFmCheckStatusBeforeCloseFN";
inline constexpr char TfmRegParamsX5[] = "TfmRegParamsX5";
inline constexpr char TfmCalculationStateReport[] = "TfmCalculationStateReport";
inline constexpr char TFmCheckStatusBeforeRegistration[] = "TFmCheckStatusBeforeRegistration";
inline constexpr char TFmCheckStatusBeforeReRegistration[] = "TFmCheckStatusBeforeReRegistration";
} // namespace pc

} // namespace wizard
