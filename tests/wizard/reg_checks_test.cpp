// The registration record, the taxpayer-number check and the registration-number utility.
#include "wizard/reg_checks.h"
#include "wizard/reg_params.h"

#include <gtest/gtest.h>

using namespace wizard;

namespace {

// One parameter row: the text given to ValidINN and the verdict expected for it. The text is a
// UTF-8 literal, so the full-width row reaches ValidINN as real non-ASCII characters.
struct InnCase {
    const char* inn;
    InnCheck expected;
};

class ValidInnTest : public ::testing::TestWithParam<InnCase> {};

TEST_P(ValidInnTest, Checks)
{
    // The input is streamed into the failure message so that a failing row can be told apart from
    // the others.
    EXPECT_EQ(ValidINN(QString::fromUtf8(GetParam().inn)), GetParam().expected) << GetParam().inn;
}

// Worked check digits under the standard taxpayer-number weights. For "1234567894", the first nine
// digits weighted 2,4,10,3,5,9,4,6,8 sum to 279; 279 mod 11 mod 10 = 4, the tenth digit. For
// "123456789047", weights 7,2,4,10,3,5,9,4,6,8 give 257 → 4, the 11th digit. Weights
// 3,7,2,4,10,3,5,9,4,6,8 then give 282 → 7, the 12th. Length is judged before characters: the
// 11-letter row is Invalid, not NotDigits. A trailing blank or full-width digits give NotDigits.
INSTANTIATE_TEST_SUITE_P(Cases, ValidInnTest,
                         ::testing::Values(InnCase{"1234567894", InnCheck::Valid},      // 10 digits, right check digit
                                           InnCase{"7707083893", InnCheck::Valid},      // a real legal entity's number
                                           InnCase{"1234567890", InnCheck::Invalid},    // wrong 10th digit
                                           InnCase{"123456789047", InnCheck::Valid},    // 12 digits, both right
                                           InnCase{"500100732259", InnCheck::Valid},    // a real individual's number
                                           InnCase{"123456789054", InnCheck::Invalid},  // right 12th, wrong 11th
                                           InnCase{"123456789048", InnCheck::Invalid},  // right 11th, wrong 12th
                                           InnCase{"", InnCheck::Invalid},              // empty
                                           InnCase{"12345678901", InnCheck::Invalid},   // 11 digits
                                           InnCase{"123456789", InnCheck::Invalid},     // 9 digits
                                           InnCase{"1234567890123", InnCheck::Invalid}, // 13 digits
                                           InnCase{"1234A67894", InnCheck::NotDigits},  // a letter at position 5
                                           InnCase{"12345678904 ", InnCheck::NotDigits},
                                           InnCase{"１２３４５６７８９４", InnCheck::NotDigits}, // full-width digits
                                           InnCase{"abcdefghijk", InnCheck::Invalid})); // 11 characters: not examined

TEST(RnmUtilTest, CrcCheckValue)
{
    // "123456789" is the usual check input for CRC-16/CCITT, and 0x29B1 is its check value for the
    // 0xFFFF start. An empty text leaves the register at that start value, hence 0xFFFF.
    EXPECT_EQ(RNMUtil::CRCCITT16(QStringLiteral("123456789")), 0x29B1);
    EXPECT_EQ(RNMUtil::CRCCITT16(QString()), 0xFFFF);
}

TEST(RnmUtilTest, PadKeepsLongerTextsWhole)
{
    // Padding adds zeros on the left up to the width. A text already longer than the width comes
    // back uncut, and an empty text becomes all zeros.
    EXPECT_EQ(RNMUtil::PadWithZeros(QStringLiteral("12"), 5), QStringLiteral("00012"));
    EXPECT_EQ(RNMUtil::PadWithZeros(QStringLiteral("123456"), 3), QStringLiteral("123456"));
    EXPECT_EQ(RNMUtil::PadWithZeros(QString(), 3), QStringLiteral("000"));
}

// One known registration number: the sequence number, taxpayer number and register serial it is
// built from, and the 16-character result.
struct RnmCase {
    const char* number;
    const char* inn;
    const char* serial;
    const char* rnm;
};

class GenerateRnmTest : public ::testing::TestWithParam<RnmCase> {};

TEST_P(GenerateRnmTest, KnownNumbers)
{
    const auto& c = GetParam();
    const QString inn = QString::fromLatin1(c.inn), serial = QString::fromLatin1(c.serial);
    // Each row is checked both ways: generation gives the known number, and CheckRNM accepts that
    // number for the same taxpayer number and serial.
    EXPECT_EQ(RNMUtil::GenerateRNM(QString::fromLatin1(c.number), inn, serial), QString::fromLatin1(c.rnm));
    EXPECT_TRUE(RNMUtil::CheckRNM(QString::fromLatin1(c.rnm), inn, serial));
}

// In each result the first ten characters are the sequence number zero-padded to ten, and the last
// six are the check part. Even all-empty inputs give a full 16 characters.
INSTANTIATE_TEST_SUITE_P(Cases, GenerateRnmTest,
                         ::testing::Values(RnmCase{"1", "12", "3", "0000000001000434"},
                                           RnmCase{"", "", "", "0000000000027160"},
                                           // a 13-digit taxpayer number is used whole
                                           RnmCase{"0000000001", "1234567890123", "3", "0000000001053155"}));

TEST(RnmUtilTest, CheckRefusesWrongCheckPartAndOtherOwner)
{
    EXPECT_FALSE(RNMUtil::CheckRNM(QStringLiteral("0000000001000435"), QStringLiteral("12"), QStringLiteral("3")));
    EXPECT_FALSE(RNMUtil::CheckRNM(QStringLiteral("0000000001000434"), QStringLiteral("13"), QStringLiteral("3")));
    EXPECT_FALSE(RNMUtil::CheckRNM(QStringLiteral("0000000001"), QStringLiteral("12"), QStringLiteral("3")));
    EXPECT_FALSE(RNMUtil::CheckRNM(QStringLiteral("00000000010004340"), QStringLiteral("12"), QStringLiteral("3")));
}

TEST(RegParamsTest, ClearEmptiesEnteredDataAndKeepsTheRest)
{
    TRegParams p;
    p.FirstTime = true;
    p.OFDEnabled = true;
    p.NewFN = true;
    p.INN = p.RNM = p.User = p.Cashier = p.Address = p.AutomatNumber = QStringLiteral("x");
    p.TaxOfficeURL = p.SenderEmail = p.PayPlace = p.OFDName = p.OFDUrl = p.OFDINN = p.OFDServer = p.CashierINN =
        QStringLiteral("x");
    p.TaxSystem = p.Agent = p.WorkMode = p.WorkModeEx = 1;
    p.ReasonCode = 2;
    p.FFD = 4;
    p.OFDPort = 7777;
    p.ReasonCodesEx = 0x80000001u;
    p.ServerKM = QStringLiteral("km");
    p.PortKM = 9000;
    p.FNSerial = QStringLiteral("fn");
    p.DocNumber = 5;

    // Clearing empties every entered text and resets the byte-sized codes. The storage and
    // connection state kept below must come through unchanged.
    ClearRegParams(p);

    for (const QString* s :
         {&p.INN, &p.RNM, &p.User, &p.Cashier, &p.Address, &p.AutomatNumber, &p.TaxOfficeURL, &p.SenderEmail,
          &p.PayPlace, &p.OFDName, &p.OFDUrl, &p.OFDINN, &p.OFDServer, &p.CashierINN})
        EXPECT_TRUE(s->isEmpty());
    // Cleared codes are 255, not 0. For these bit sets 0 would be a real choice (no bits set), so
    // it cannot mark "not chosen".
    EXPECT_EQ(p.TaxSystem, 255);
    EXPECT_EQ(p.Agent, 255);
    EXPECT_EQ(p.WorkMode, 255);
    EXPECT_EQ(p.WorkModeEx, 255);
    EXPECT_EQ(p.ReasonCode, 255);
    EXPECT_EQ(p.FFD, 255);
    // The operator port, unlike the codes, is cleared to 0.
    EXPECT_EQ(p.OFDPort, 0);
    // kept
    EXPECT_TRUE(p.FirstTime);
    EXPECT_TRUE(p.OFDEnabled);
    EXPECT_TRUE(p.NewFN);
    EXPECT_EQ(p.ReasonCodesEx, 0x80000001u);
    EXPECT_EQ(p.ServerKM, QStringLiteral("km"));
    EXPECT_EQ(p.PortKM, 9000);
    EXPECT_EQ(p.FNSerial, QStringLiteral("fn"));
    EXPECT_EQ(p.DocNumber, 5);
}

TEST(RegParamsTest, BitsAndTexts)
{
    TRegParams p;
    p.WorkMode = 0;
    // Bit n maps to 1 << n in the mask: bit 2 gives 4, and clearing it returns 0. Agent bit 3
    // gives 8.
    p.SetWorkModeBit(2, true);
    EXPECT_TRUE(p.WorkModeBit(2));
    EXPECT_EQ(p.WorkMode, 4);
    p.SetWorkModeBit(2, false);
    EXPECT_EQ(p.WorkMode, 0);
    p.Agent = 0;
    p.SetAgentBit(3, true);
    EXPECT_EQ(p.Agent, 8);

    // Each name lookup returns a leading blank and brackets for a known bit and an empty text
    // outside its table. The tax table has no bit 6, and the agent table ends at bit 6.
    EXPECT_EQ(TaxSystemBitName(1), QStringLiteral(" [УСН доход]"));
    EXPECT_TRUE(TaxSystemBitName(6).isEmpty());
    EXPECT_EQ(WorkModeBitName(7), QStringLiteral(" [Оптовая торговля с организациями и ИП]"));
    EXPECT_EQ(WorkModeExBitName(4), QStringLiteral(" [Торговля маркированными товарами]"));
    EXPECT_EQ(AgentBitName(6), QStringLiteral(" [Агент]"));
    EXPECT_TRUE(AgentBitName(7).isEmpty());
    EXPECT_EQ(ReasonCodeName(1), QStringLiteral("Замена ФН"));
    EXPECT_EQ(ReasonCodeName(4), QStringLiteral("Изменение настроек ККТ"));
    // Reason codes are known only from 1 to 4; 0 and 5 give empty text.
    EXPECT_TRUE(ReasonCodeName(0).isEmpty());
    EXPECT_TRUE(ReasonCodeName(5).isEmpty());
    EXPECT_EQ(FFDName(0), QStringLiteral("ФФД 1.0 beta"));
    EXPECT_EQ(FFDName(4), QStringLiteral("ФФД 1.2"));
    // Protocol-version names cover 0 to 4; both 5 and a negative index give empty text instead of
    // reading outside the table.
    EXPECT_TRUE(FFDName(5).isEmpty());
    EXPECT_TRUE(FFDName(-1).isEmpty());
    // The extended reason-code list has 23 bits and is not contiguous. Bit 22 is missing and gives
    // empty text, while 21 and 31 are present.
    EXPECT_EQ(std::size(kReasonCodesExBits), 23u);
    for (int bit : kReasonCodesExBits)
        EXPECT_FALSE(ReasonCodeExText(bit).isEmpty()) << bit;
    EXPECT_EQ(ReasonCodeExText(21), QStringLiteral("Изменение версии ФФД"));
    EXPECT_EQ(ReasonCodeExText(31), QStringLiteral("Иные причины"));
    EXPECT_TRUE(ReasonCodeExText(22).isEmpty());
}

} // namespace
