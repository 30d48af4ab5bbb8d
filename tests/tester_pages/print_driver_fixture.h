#pragma once
// The program's driver object on a fresh emulated register (the driver tests' fixture), for the
// printing pages' plain functions: the values written before a call, as text, bytes or a list.

#include "common/code_pages.h"
#include "tests/driver/tdriver_fixture.h"

#include <QString>

#include <vector>

class PrintDriverTest : public TDriverFixture {
public:
    static std::vector<emu::JournalEntry> calls(kelvane::Method m) { return callsOf(m); }

    static QString writtenText(const emu::JournalEntry& e, kelvane::Prop p)
    {
        const auto v = e.written(p);
        return v && std::holds_alternative<QString>(*v) ? std::get<QString>(*v) : QStringLiteral("<not written>");
    }

    // A text property written before the call, as the bytes it carries.
    static QByteArray writtenBytes(const emu::JournalEntry& e, kelvane::Prop p)
    {
        return textToBytes(writtenText(e, p));
    }

    // The values of one integer property written before each call of a method.
    static std::vector<int> writtenInts(kelvane::Method m, kelvane::Prop p)
    {
        std::vector<int> out;
        for (const emu::JournalEntry& e : callsOf(m))
            out.push_back(writtenInt(e, p));
        return out;
    }

protected:
    PrintDriverTest() { FreeDriver(); }
};

// {from, from + step, ...}: n values.
inline std::vector<int> sequence(int from, int n, int step = 1)
{
    std::vector<int> out;
    for (int i = 0; i < n; ++i)
        out.push_back(from + i * step);
    return out;
}
