#pragma once
// The register's goods database: items by code, each with its department, price, name, four tax
// groups and eight money registers (sales, buys and their returns, in the receipt and in the
// session). One per register: wares(device); tests change it through EmulatorControl::withDevice.

#include "common/kelvane_types.h"

#include <QString>

#include <array>
#include <map>

namespace emu {

class EmulatedDevice;

struct Ware {
    int department = 1;
    kelvane::Currency price;
    QString name;
    std::array<int, 4> taxes{}; // tax group of each of the four taxes, 0 for none
    // RegSaleRec, RegBuyRec, RegSaleReturnRec, RegBuyReturnRec, then the same four for the session.
    std::array<kelvane::Currency, 8> registers{};
};

struct WaresState {
    static constexpr int kMaxCode = 9999;
    static constexpr int kMaxDepartment = 16;
    static constexpr int kMaxNameLength = 40;
    static constexpr int kTaxGroups = 4;

    // Two items programmed at the factory. A receipt item of a ware's name moves its registers
    // when the receipt closes (countWares); a session close clears the session's.
    std::map<int, Ware> items = {
        {1, Ware{1, kelvane::Currency::fromRaw(455000), QStringLiteral("ХЛЕБ ПШЕНИЧНЫЙ"), {1, 0, 0, 0}, {}}},
        {2, Ware{2, kelvane::Currency::fromRaw(899000), QStringLiteral("МОЛОКО 1 Л"), {2, 0, 0, 0}, {}}},
    };
};

WaresState& wares(EmulatedDevice& device);

} // namespace emu
