#pragma once
// Texts of the codes that the driver reports from the fiscal storage.

#include <QString>

#include <cstdint>

// The type of a fiscal document found by number.
QString FNFindDocumentTypeToStr(int32_t code);
// The type of the document currently open in the fiscal storage (its status answer).
QString FNStatusDocumentTypeToStr(int32_t code);
// A fiscal-storage error or key-update result code.
QString GetFNErrorDescription(int32_t code);
