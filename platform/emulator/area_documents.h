#pragma once
// State of the text documents area: the non-fiscal document, the cliché and the trailer the
// register prints, the attributes printed, and where the print buffer and the electronic control
// tape begin. One per register: device.state<DocumentsState>().

#include <QString>
#include <QStringList>

#include <cstdint>
#include <utility>
#include <vector>

namespace emu {

struct DocumentsState {
    bool nonfiscalOpen = false;
    // The header printed by PrintCliche and the advertising text printed by PrintTrailer.
    QStringList cliche = {QStringLiteral("ООО \"КВЕНВАЛЬД\""), QStringLiteral("г. Москва, ул. Тверская, 1")};
    QStringList trailer = {QStringLiteral("СПАСИБО ЗА ПОКУПКУ!")};
    // Attributes printed by PrintAttribute, in order: number and value.
    std::vector<std::pair<int, QString>> attributes;
    // The print buffer holds the text lines printed since this count of printed lines
    // (EmulatedDevice::printedCount) was reached: ClearPrintBuffer moves it.
    uint64_t bufferStart = 0;
    // The control tape holds the text lines printed since its clearing, except its own copies.
    uint64_t journalStart = 0;
    std::vector<std::pair<uint64_t, uint64_t>> journalCopies; // [from, to) in printed counts
    int testPeriod = 0;                                       // minutes of the technological run under way
};

} // namespace emu
