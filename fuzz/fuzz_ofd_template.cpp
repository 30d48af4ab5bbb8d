// Fuzzes the reading of operator templates (XML files in a folder other programs can write).
#include "common/errors.h"
#include "wizard/ofd_template.h"

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    std::optional<wizard::OFDTemplate> fields;
    try {
        fields = wizard::ParseOFDTemplate(bytes);
    } catch (const UserError& e) {
        if (e.message().isEmpty())
            std::abort();
        return 0;
    }
    if (!fields)
        return 0;
    // Without a DTD nothing expands: no field is longer than the file.
    for (const QString& f : *fields)
        if (f.size() > bytes.size())
            std::abort();
    // What was read is written and read back unchanged.
    const QByteArray again = wizard::FormatOFDTemplate(*fields);
    if (again.size() > wizard::kMaxTemplateSize)
        return 0;
    try {
        if (wizard::ParseOFDTemplate(again) != fields)
            std::abort();
    } catch (const UserError&) {
        std::abort();
    }
    return 0;
}
