/*
 * These tests check the CRC-16 routine with polynomial 0x1021 and GenerateRNM, which builds a
 * 16-character number from a number, an INN and a serial. The first ten characters are the number
 * padded with zeros, as "1" gives "0000000001".
 */
#include "common/rnm_generator.h"

#include <gtest/gtest.h>

TEST(CRCCITT16, CheckValues)
{
    EXPECT_EQ(CRCCITT16("123456789", 0x1021, 0xFFFF), 0x29B1);
    // An empty input leaves the initial value unchanged.
    EXPECT_EQ(CRCCITT16("", 0x1021, 0xFFFF), 0xFFFF);
    EXPECT_EQ(CRCCITT16("123456789", 0x1021, 0x0000), 0x31C3); // CRC-16/XMODEM
    EXPECT_EQ(CRCCITT16(QByteArray("\x01\x02\x03\x04\x05\x06\x07\x08", 8), 0x1021, 0xFFFF), 0x4792);
    EXPECT_EQ(CRCCITT16(QByteArray(1, '\xFF'), 0x1021, 0xFFFF), 0xFF00);
}

TEST(GenerateRNM, Cases)
{
    struct Case {
        QByteArray number, inn, serial, rnm;
    } cases[] = {
        {"1", "12", "3", "0000000001000434"},
        {"", "", "", "0000000000027160"},
        {"1", "1234567890", "", "0000000001014693"},
        {"1", "001234567890", "", "0000000001014693"},
        {"0000000001", "000000000012", "00000000000000000003", "0000000001000434"},
        // Longer inputs are cut to their first 10/12/20 characters.
        {"00000000019", "0000000000123", "000000000000000000039", "0000000001000434"},
    };
    for (const auto& c : cases) {
        const QByteArray rnm = GenerateRNM(c.number, c.inn, c.serial);
        EXPECT_EQ(rnm, c.rnm) << c.number.constData() << "/" << c.inn.constData();
        EXPECT_EQ(rnm.size(), 16);
    }
    // Characters other than digits take part as they are.
    EXPECT_NE(GenerateRNM("1", "12.", "3"), GenerateRNM("1", "12", "3"));
    EXPECT_TRUE(GenerateRNM("1", "12.", "3").startsWith("0000000001"));
}
