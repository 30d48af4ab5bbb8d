// Fuzz target: the payment service's answers as the client reads them, and the log masking.
#include "tester/pages/payments/tallimar_types.h"

#include <cstddef>
#include <cstdint>
#include <exception>

namespace {

template <typename Record>
void parse(const QByteArray& json)
{
    Record r;
    try {
        r.Parse(json);
    } catch (const UserError&) {
        // a value of the wrong JSON type
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArray json(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    parse<TSbpAuthorizeResp>(json);
    parse<TSbpCreatePayDataResp>(json);
    parse<TSbpCreateCashRegisterCodeResp>(json);
    parse<TSbpCancelResp>(json);
    parse<TSbpRefundResp>(json);
    parse<TSbpGetProcessingInfos>(json);
    TSbpGetPayStatusResp status;
    try {
        status.Parse(json);
        status.StatusDesc();
    } catch (const UserError&) {
    }
    MaskSecrets(json);
    return 0;
}
