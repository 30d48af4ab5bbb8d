#pragma once
// The test program's single driver object and the helpers that several pages share: the silent
// result check, model parameters and the capabilities built on them, device tables with the
// correction of logical table numbers, fiscal tags, amounts, printing of long texts in a font,
// and raw command exchange.

#include "common/errors.h"
#include "driver/driver_hold.h"
#include "driver/kelvane.h"

#include <QByteArray>
#include <QString>

#include <cstdint>
#include <functional>
#include <memory>

// Value types of fiscal tags (TagType).
inline constexpr int32_t kTagTypeByte = 0;
inline constexpr int32_t kTagTypeVLN = 3;
inline constexpr int32_t kTagTypeUnixTime = 6;
inline constexpr int32_t kTagTypeString = 7;
inline constexpr int32_t kTagTypeSTLV = 8;
inline constexpr int32_t kTagTypeFVLN = 11;

class TDriver : public kelvane::Kelvane {
public:
    // Creates the component through the installed factory; throws DriverCreationError.
    TDriver();
    explicit TDriver(std::unique_ptr<kelvane::KelvaneBackend> backend);
    ~TDriver() override;

    // Ends the caller silently (SilentAbort) on a non-zero result code: ::Check of common/errors.h.
    static void Check(int32_t resultCode) { ::Check(resultCode); }

    // Model parameters. A number the model does not know ends the caller silently; an integer
    // parameter whose value is no decimal integer raises UserError ("Некорректное целое число: \"x\"").
    int32_t ReadIntParam(int32_t number);
    // True only when the value is the Boolean true (an integer 1 or -1 is not).
    bool ReadBoolParam(int32_t number);

    bool CapJrnSensor() { return ReadBoolParam(1); }
    bool CapJrnOpticalSensor() { return ReadBoolParam(2); }
    bool CapJrnLeverSensor() { return ReadBoolParam(3); }
    bool CapRecSensor() { return ReadBoolParam(4); }
    bool CapRecOpticalSensor() { return ReadBoolParam(5); }
    bool CapRecLeverSensor() { return ReadBoolParam(6); }
    bool CapSlpDocumentHiSensor() { return ReadBoolParam(7); }
    bool CapSlpDocumentLoSensor() { return ReadBoolParam(8); }
    bool CapCoverSensor() { return ReadBoolParam(9); }
    bool CapEKLZOverflowSensor() { return ReadBoolParam(10); }
    bool CapTaxCalc() { return ReadBoolParam(11); }
    int32_t TaxCalcField() { return ReadIntParam(12); }
    bool CapCashDrawerAsPresenter() { return ReadBoolParam(13); }
    bool CapCashDrawerSensor() { return ReadBoolParam(14); }
    bool CapPrsPaperInSensor() { return ReadBoolParam(15); }
    bool CapPrsPaperOutSensor() { return ReadBoolParam(16); }
    bool CapPresenter() { return ReadBoolParam(17); }
    bool CapPresenterCommands() { return ReadBoolParam(18); }
    bool CapBillAcceptor() { return ReadBoolParam(19); }
    bool CapSlip() { return ReadBoolParam(20); }
    bool CapNonfiscalDocument() { return ReadBoolParam(21); }
    bool CapJournal() { return ReadBoolParam(22); }
    bool CapTaxKeyboard() { return ReadBoolParam(23); }
    int32_t Font1Width() { return ReadIntParam(24); }
    int32_t Font2Width() { return ReadIntParam(25); }
    bool SwapLineBytes() { return ReadBoolParam(26); }
    int32_t FirstDrawLine() { return ReadIntParam(27); }
    bool CapCashCore() { return ReadBoolParam(28); }
    int32_t InnDigitCount() { return ReadIntParam(29); }
    int32_t RnmDigitCount() { return ReadIntParam(30); }
    int32_t GetModelID() { return ReadIntParam(32); }
    bool CapEJournal() { return ReadBoolParam(34); }
    bool GetCapEJournal() { return ReadBoolParam(34); }
    bool CapCutterPresent() { return ReadBoolParam(35); }
    int32_t DefaultTaxPassword() { return ReadIntParam(36); }
    int32_t DefaultSysPassword() { return ReadIntParam(37); }
    int32_t LongRnmDigitCount() { return ReadIntParam(38); }
    int32_t LongSerialDigitCount() { return ReadIntParam(39); }
    bool CapTaxPasswordLock() { return ReadBoolParam(40); }
    bool CapInnLeadingZeros() { return ReadBoolParam(41); }
    bool CapRnmLeadingZeros() { return ReadBoolParam(42); }
    bool CapAltProtocol() { return ReadBoolParam(44); }
    bool CapWrapNonFiscalString() { return ReadBoolParam(45); }
    bool CapWrapWithFontNonFiscapString() { return ReadBoolParam(46); }
    bool CapWrapFiscalString() { return ReadBoolParam(47); }
    bool CapWrapWithFontFiscalString() { return ReadBoolParam(48); }
    bool CapChiefCashier() { return ReadBoolParam(49); }
    bool CapLastPrintResult() { return ReadBoolParam(50); }
    bool CapLoadBlockGraphics() { return ReadBoolParam(51); }
    bool CapErrorDescription() { return ReadBoolParam(52); }
    int32_t MaxCmdLength() { return ReadIntParam(53); }
    bool CapPrintFlagsGraphics() { return ReadBoolParam(54); }
    int32_t MaxLineWidth() { return ReadIntParam(55); }
    bool CapSKNO() { return ReadBoolParam(57); }
    bool CapFN() { return ReadBoolParam(71); }
    int32_t FSTableNumber() { return ReadIntParam(72); }

    // True for the models of the second family (by the model identifier, parameter 32).
    bool IsModelType2();
    static bool isModelType2Id(int32_t modelId);

    // Device tables. ReadTableDef neither corrects the table number nor checks: a failed read
    // returns the default. ReadTableInt/ReadTableStr correct the number and abort on failure;
    // WriteTableInt writes the table as given and aborts on failure.
    int32_t ReadTableDef(int32_t table, int32_t row, int32_t field, int32_t defaultValue);
    int32_t ReadTableInt(int32_t table, int32_t row, int32_t field);
    // The text value as single-byte text in the ANSI code page (Windows-1251).
    QByteArray ReadTableStr(int32_t table, int32_t row, int32_t field);
    void WriteTableInt(uint32_t table, uint32_t row, uint32_t field, uint32_t value);
    // Table 18 is the model's fiscal-storage table (parameter 72), 19 its operator table
    // (parameter 73); other numbers are returned unchanged.
    int32_t CorrectTableNumber(int32_t number);

    // Fiscal tags: TagNumber, TagType, the value, then the method, whose code is checked.
    void AddTagByte(int32_t tag, uint8_t value);
    void AddTagStr(int32_t tag, const QString& value);
    void AddTagUnixTime(int32_t tag, kelvane::OleDateTime value);
    void AddTagVLN(int32_t tag, const QString& value);
    void SendTagByte(int32_t tag, uint8_t value);
    void SendTagByteOperation(int32_t tag, uint8_t value);
    void SendTagStr(int32_t tag, const QString& value);
    void SendTagStrOperation(int32_t tag, const QString& value);
    void SendTagUnixTime(int32_t tag, kelvane::OleDateTime value);
    void SendTagUnixTimeOperation(int32_t tag, kelvane::OleDateTime value);
    void BeginSTLVTag(int32_t tag);
    void SendSTLVTag(int32_t tag);
    void SendSTLVTagOperation(int32_t tag);

    // The amount with two decimals (rounded half away from zero, the separator of the format
    // settings) when the register keeps decimals (PointPosition), else whole units cut toward zero.
    QString AmountToStr(kelvane::Currency amount);

    // Characters of a printed line in the font; 40 when the font reports no character width.
    // The password is switched to the system administrator's for the query and always restored.
    int GetPrintStringWidth(int32_t font);
    // Prints a text of any length and lines: font 0 through the component's own wrapping, any
    // other font line by line in chunks of the line width, waiting out busy answers (80, 75).
    void PrintText(const QString& text, int32_t font);

    // Sends the bytes through the byte exchange; returns the result code without checking it.
    int32_t SendCommand(const QByteArray& bytes);
    // The same; the reply bytes are read back whatever the code.
    int32_t SendCommand(const QByteArray& bytes, QByteArray& reply);

private:
    void writeTag(int32_t tag, int32_t type);
};

// The program's driver object, created on first use. A failed creation raises the component's
// error with its message prefixed "Ошибка создания объекта драйвера: "; the next call tries again.
TDriver& Driver();
// Frees the driver object; the next Driver() creates a new one.
void FreeDriver();
// Called by Driver() with each object it makes, before it hands it out (the test program gives
// it the password its window shows). It must not call Driver(); what it throws leaves the object
// made. Returns the previous one.
using DriverCreatedHook = std::function<void(TDriver&)>;
DriverCreatedHook setDriverCreatedHook(DriverCreatedHook hook);
// Whether the driver object exists (without creating it).
bool DriverExists();
