#pragma once
// State of the fiscal-storage document area: the link with the fiscal data operator as the
// storage reports it, the exchange of marking-code notifications, the document being read as TLV
// and the TLV data sent into the storage. One per register: operatorLink(device),
// documentReader(device). Tests preset them under the emulator's lock.

#include <QByteArray>
#include <QDateTime>

#include <cstddef>
#include <cstdint>
#include <vector>

namespace emu {

class CallContext;
class EmulatedDevice;

struct OperatorLinkState {
    // The operator out of reach whatever the profile and the tables say (tests).
    bool offline = false;
    // InfoExchangeStatus besides bit 1 (set while the queue holds a document): 0 transport
    // connection up, 2 waiting for the operator's answer, 3 a command from the operator, 4
    // connection settings changed, 5 waiting for the answer to a command.
    int statusFlags = 0;
    int messageState = 0; // 1: a message for the operator is being read
    // The marking-code notifications' exchange (FNGetKMServerExchangeStatus) follows the
    // notifications the storage keeps (MarkingState).
};

struct SentTLV {
    bool operation = false; // FNSendTLVOperation
    QByteArray bytes;
};

struct DocumentReaderState {
    std::vector<QByteArray> records; // the document requested as TLV, record by record
    size_t next = 0;
    std::vector<SentTLV> sent; // every FNSendTLV/FNSendTLVOperation, in order
};

OperatorLinkState& operatorLink(EmulatedDevice& device);
// The register reaches its operator: the profile's operator answers, the register's operator
// table (model parameter 73; field 1) names the profile's operator server, and no test cut the
// link. Documents go out as they are made while it holds; otherwise they wait in the queue
// (FiscalArchive::exchange) until it holds again.
bool operatorReached(EmulatedDevice& device);
DocumentReaderState& documentReader(EmulatedDevice& device);

// FNGetDocumentAsString with RequestDocumentType 0: the archive's document DocumentNumber as text.
int32_t fnArchiveDocumentAsString(CallContext& ctx);

} // namespace emu
