// Area: fiscal tags sent into the open document (FNSendTag) or bound to the last item of the
// receipt (FNSendTagOperation), and composite tags, which are opened (FNBeginSTLVTag), filled
// (FNAddTag) and sent, under the number it was begun with, to the document or to its last item
// (FNSendSTLVTag, FNSendSTLVTagOperation). The receipt's attributes that travel as tags: the
// customer's address (1008), the sender's address (1117) and the user attribute (1084 with 1085
// and 1086). The component's tag dictionary (FNGetTagDescription).
//
// A tag sent into a receipt is recorded with its type, value and bytes in FiscalTagsState
// (area_tags.h); while the fiscal storage has a document of its own begun (a registration report,
// a correction receipt) a document-level tag goes to that document (StorageDocument,
// fiscal_model.h).
#include "platform/emulator/area_tags.h"

#include "common/code_pages.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/fiscal_model.h"
#include "platform/emulator/method_table.h"
#include "platform/emulator/printing_support.h"

#include <QDateTime>

#include <algorithm>
#include <cmath>
#include <iterator>

namespace emu {

using kelvane::Method;
using kelvane::Prop;
using namespace tagtype;

namespace {

// The dictionary, ascending by tag number.
constexpr TagInfo kTagDictionary[] = {
    {1005, kString, 256, "Адрес оператора перевода"},
    {1008, kString, 64, "Телефон или электронный адрес покупателя"},
    {1012, kUnixTime, 4, "Дата, время"},
    {1016, kString, 12, "ИНН оператора перевода"},
    {1020, kVLN, 6, "Сумма расчета, указанного в чеке (БСО)"},
    {1021, kString, 64, "Кассир"},
    {1023, kFVLN, 8, "Количество предмета расчета"},
    {1026, kString, 64, "Наименование оператора перевода"},
    {1030, kString, 128, "Наименование предмета расчета"},
    {1031, kVLN, 6, "Сумма по чеку (БСО) наличными"},
    {1044, kString, 24, "Операция платежного агента"},
    {1054, kByte, 1, "Признак расчета"},
    {1055, kByte, 1, "Применяемая система налогообложения"},
    {1057, kByte, 1, "Признак агента"},
    {1073, kString, 19, "Телефон платежного агента"},
    {1074, kString, 19, "Телефон оператора по приему платежей"},
    {1075, kString, 19, "Телефон оператора перевода"},
    {1079, kVLN, 6, "Цена за единицу предмета расчета"},
    {1081, kVLN, 6, "Сумма по чеку (БСО) безналичными"},
    {1082, kVLN, 6, "Сумма оплаты безналичными"},
    {1084, kSTLV, 328, "Дополнительный реквизит пользователя"},
    {1085, kString, 64, "Наименование дополнительного реквизита пользователя"},
    {1086, kString, 256, "Значение дополнительного реквизита пользователя"},
    {1117, kString, 64, "Адрес электронной почты отправителя чека"},
    {1162, kByteArray, 32, "Код товарной номенклатуры"},
    {1171, kString, 19, "Телефон поставщика"},
    {1173, kByte, 1, "Тип коррекции"},
    {1174, kSTLV, 292, "Основание для коррекции"},
    {1177, kString, 256, "Описание коррекции"},
    {1178, kUnixTime, 4, "Дата совершения корректируемого расчета"},
    {1179, kString, 32, "Номер предписания налогового органа"},
    {1191, kString, 64, "Дополнительный реквизит предмета расчета"},
    {1192, kString, 16, "Дополнительный реквизит чека (БСО)"},
    {1197, kString, 16, "Единица измерения предмета расчета"},
    {1203, kString, 12, "ИНН кассира"},
    {1205, kBitField, 4, "Коды причин изменения сведений о ККТ"},
    {1212, kByte, 1, "Признак предмета расчета"},
    {1214, kByte, 1, "Признак способа расчета"},
    {1222, kByte, 1, "Признак агента по предмету расчета"},
    {1223, kSTLV, 512, "Данные агента"},
    {1224, kSTLV, 512, "Данные поставщика"},
    {1225, kString, 256, "Наименование поставщика"},
    {1226, kString, 12, "ИНН поставщика"},
    {1227, kString, 256, "Покупатель (клиент)"},
    {1228, kString, 12, "ИНН покупателя (клиента)"},
    {1235, kSTLV, 532, "Сведения об оплате безналичными"},
    {1236, kByte, 1, "Признак способа оплаты безналичными"},
    {1237, kString, 256, "Идентификаторы безналичной оплаты"},
    {1238, kString, 256, "Дополнительные сведения о безналичной оплате"},
    {1243, kString, 10, "Дата рождения покупателя (клиента)"},
    {1244, kString, 3, "Гражданство"},
    {1245, kString, 2, "Код вида документа, удостоверяющего личность"},
    {1246, kString, 64, "Данные документа, удостоверяющего личность"},
    {1254, kString, 256, "Адрес покупателя (клиента)"},
    {1256, kSTLV, 1024, "Сведения о покупателе (клиенте)"},
    {1260, kSTLV, 328, "Отраслевой реквизит предмета расчета"},
    {1261, kSTLV, 328, "Отраслевой реквизит чека"},
    {1262, kString, 3, "Идентификатор ФОИВ"},
    {1263, kString, 10, "Дата документа основания"},
    {1264, kString, 32, "Номер документа основания"},
    {1265, kString, 256, "Значение отраслевого реквизита"},
    {1270, kSTLV, 144, "Операционный реквизит чека"},
    {1271, kByte, 1, "Идентификатор операции"},
    {1272, kString, 64, "Данные операции"},
    {1273, kUnixTime, 4, "Дата, время операции"},
};

bool validTagNumber(int tag) { return tag >= 1 && tag <= 65535; }

bool allDigits(const QString& s)
{
    if (s.isEmpty())
        return false;
    for (QChar c : s)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

// The value little-endian in `size` bytes (1-8), or in as few as hold it (at least one) when
// size is 0; nothing when it does not fit or the size is outside 0-8.
std::optional<QByteArray> unsignedBytes(uint64_t value, int size)
{
    if (size < 0 || size > 8)
        return std::nullopt;
    QByteArray bytes;
    uint64_t v = value;
    do {
        bytes.append(char(v & 0xFF));
        v >>= 8;
    } while (v != 0);
    if (size == 0)
        return bytes;
    if (bytes.size() > size)
        return std::nullopt;
    bytes.append(QByteArray(size - bytes.size(), '\0'));
    return bytes;
}

int32_t badValue(CallContext& ctx, const FiscalTag& t)
{
    return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверное значение тега %1").arg(t.tag));
}

int32_t readInteger(CallContext& ctx, FiscalTag& t)
{
    const int32_t n = ctx.getInt(Prop::TagValueInt);
    const int size = t.type == kByte ? 1 : t.type == kUInt16 ? 2 : 4;
    if (size < 4 && (n < 0 || n >= (1 << (8 * size))))
        return badValue(ctx, t);
    t.value = n;
    t.bytes = le32(uint32_t(n)).left(size);
    return codes::kOk;
}

// A VLN: decimal digits from TagValueVLN in TagValueLength bytes, or the bytes of TagValueBin as
// they stand, whichever property was written later (the digits when neither was written since
// the previous call and they are there).
int32_t readVLN(CallContext& ctx, FiscalTag& t)
{
    const QString digits = ctx.getString(Prop::TagValueVLN);
    const Prop fallback = digits.isEmpty() ? Prop::TagValueBin : Prop::TagValueVLN;
    if (lastWritten(ctx, Prop::TagValueVLN, Prop::TagValueBin, fallback) == Prop::TagValueBin) {
        const QByteArray bin = textToBytes(ctx.getString(Prop::TagValueBin));
        if (bin.isEmpty() || bin.size() > 8)
            return badValue(ctx, t);
        uint64_t v = 0;
        for (qsizetype i = bin.size(); i-- > 0;)
            v = (v << 8) | uint8_t(bin[i]);
        t.value = QString::number(v);
        t.bytes = bin;
        return codes::kOk;
    }
    bool ok = allDigits(digits) && digits.size() <= 20;
    const uint64_t v = ok ? digits.toULongLong(&ok) : 0;
    const std::optional<QByteArray> bytes = unsignedBytes(v, ctx.getInt(Prop::TagValueLength));
    if (!ok || !bytes)
        return badValue(ctx, t);
    t.value = digits;
    t.bytes = *bytes;
    return codes::kOk;
}

// An FVLN: the count of decimals, then the number's digits as an integer, from TagValueFVLND
// (Double) or TagValueFVLN (Currency), whichever was written later.
int32_t readFVLN(CallContext& ctx, FiscalTag& t)
{
    uint64_t mantissa = 0;
    int decimals = 0;
    if (lastWritten(ctx, Prop::TagValueFVLND, Prop::TagValueFVLN, Prop::TagValueFVLND) == Prop::TagValueFVLN) {
        const kelvane::Currency c = ctx.getCurrency(Prop::TagValueFVLN);
        if (c.raw < 0)
            return badValue(ctx, t);
        mantissa = uint64_t(c.raw);
        decimals = 4;
        t.value = c;
    } else {
        const double v = ctx.getDouble(Prop::TagValueFVLND);
        if (!std::isfinite(v) || v < 0 || v >= 1e12)
            return badValue(ctx, t);
        // Six decimals at the most, as the number prints.
        const QString text = QString::number(v, 'f', 6);
        mantissa = QString(text).remove(QLatin1Char('.')).toULongLong();
        decimals = 6;
        t.value = v;
    }
    while (decimals > 0 && mantissa % 10 == 0) {
        mantissa /= 10;
        --decimals;
    }
    const int length = ctx.getInt(Prop::TagValueLength);
    const std::optional<QByteArray> digits = unsignedBytes(mantissa, length == 0 ? 0 : length - 1);
    if (length == 1 || !digits || digits->size() > 7)
        return badValue(ctx, t);
    t.bytes = QByteArray(1, char(decimals)) + *digits;
    return codes::kOk;
}

QByteArray unixTimeBytes(kelvane::OleDateTime at)
{
    // Unix time of the local date and time, as the fiscal storage keeps it.
    const QDateTime local = at.toQDateTime();
    const QDateTime utc(local.date(), local.time(), Qt::UTC);
    return le32(uint32_t(utc.toSecsSinceEpoch()));
}

} // namespace

const TagInfo* findTagInfo(int tag)
{
    const auto it = std::lower_bound(std::begin(kTagDictionary), std::end(kTagDictionary), tag,
                                     [](const TagInfo& info, int number) { return info.tag < number; });
    return it != std::end(kTagDictionary) && it->tag == tag ? &*it : nullptr;
}

int32_t readFiscalTag(CallContext& ctx, FiscalTag& t)
{
    t.tag = ctx.getInt(Prop::TagNumber);
    t.type = ctx.getInt(Prop::TagType);
    if (!validTagNumber(t.tag))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный номер тега %1").arg(t.tag));
    switch (t.type) {
    case kByte:
    case kUInt16:
    case kUInt32: return readInteger(ctx, t);
    case kVLN: return readVLN(ctx, t);
    case kFVLNOld:
    case kFVLN: return readFVLN(ctx, t);
    case kBitField:
    case kByteArray: {
        const QString bin = ctx.getString(Prop::TagValueBin);
        t.bytes = textToBytes(bin);
        if (t.bytes.isEmpty())
            return badValue(ctx, t);
        t.value = bin;
        return codes::kOk;
    }
    case kUnixTime: {
        const kelvane::OleDateTime at = ctx.getDate(Prop::TagValueDateTime);
        t.value = at;
        t.bytes = unixTimeBytes(at);
        return codes::kOk;
    }
    case kString: t = stringTag(t.tag, ctx.getString(Prop::TagValueStr)); return codes::kOk;
    case kSTLV: return ctx.fail(codes::kInvalidValue, QStringLiteral("Составной тег передается через FNBeginSTLVTag"));
    default: return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный тип тега %1").arg(t.type));
    }
}

FiscalTag stringTag(int tag, const QString& value)
{
    FiscalTag t;
    t.tag = tag;
    t.type = kString;
    t.value = value;
    t.bytes = cp1251::fromUnicode(value);
    return t;
}

QByteArray fiscalTagBytes(const FiscalTag& t)
{
    QByteArray value = t.bytes;
    if (t.type == kSTLV)
        for (const FiscalTag& m : t.members)
            value += fiscalTagBytes(m);
    return le16(uint16_t(t.tag)) + le16(uint16_t(value.size())) + value;
}

namespace {

int32_t record(CallContext& ctx, FiscalTag tag, SentFiscalTag::Scope scope)
{
    EmulatedDevice& d = ctx.device();
    if (scope == SentFiscalTag::Scope::Operation && !d.document.hasOperation())
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("Нет операции для привязки тега"));
    ctx.addRequest(fiscalTagBytes(tag));
    SentFiscalTag s;
    s.scope = scope;
    s.documentNumber = d.document.number();
    s.operation = d.document.operations();
    s.tag = std::move(tag);
    d.state<FiscalTagsState>().sent.push_back(std::move(s));
    return codes::kOk;
}

} // namespace

int32_t sendDocumentTag(CallContext& ctx, FiscalTag tag)
{
    EmulatedDevice& d = ctx.device();
    if (d.storageDocument.isOpen()) {
        ctx.addRequest(fiscalTagBytes(tag));
        d.storageDocument.addTag(std::move(tag));
        return codes::kOk;
    }
    if (d.document.isOpen())
        return record(ctx, std::move(tag), SentFiscalTag::Scope::Document);
    return refuse(ctx, codes::kFnWrongState);
}

namespace {

int32_t fnSendTagOperation(CallContext& ctx)
{
    FiscalTag t;
    if (const int32_t r = readFiscalTag(ctx, t); r != codes::kOk)
        return r;
    return record(ctx, std::move(t), SentFiscalTag::Scope::Operation);
}

int32_t fnSendTag(CallContext& ctx)
{
    FiscalTag t;
    if (const int32_t r = readFiscalTag(ctx, t); r != codes::kOk)
        return r;
    return sendDocumentTag(ctx, std::move(t));
}

int32_t fnSendCustomerEmail(CallContext& ctx)
{
    return sendDocumentTag(ctx, stringTag(1008, ctx.getString(Prop::CustomerEmail)));
}

int32_t fnSendSenderEmail(CallContext& ctx)
{
    return sendDocumentTag(ctx, stringTag(1117, ctx.getString(Prop::EmailAddress)));
}

// The user attribute: the composite 1084 of its name (1085) and value (1086).
int32_t fnSendUserAttribute(CallContext& ctx)
{
    FiscalTag attribute;
    attribute.tag = 1084;
    attribute.type = kSTLV;
    attribute.members = {stringTag(1085, ctx.getString(Prop::UserAttributeName)),
                         stringTag(1086, ctx.getString(Prop::UserAttributeValue))};
    return sendDocumentTag(ctx, std::move(attribute));
}

// The dictionary's type, longest value and description of TagNumber.
int32_t fnGetTagDescription(CallContext& ctx)
{
    const int tag = ctx.getInt(Prop::TagNumber);
    const TagInfo* info = findTagInfo(tag);
    if (!info)
        return ctx.fail(codes::kBadParameter, QStringLiteral("Тег %1 не найден в справочнике").arg(tag));
    ctx.setInt(Prop::TagType, info->type);
    ctx.setInt(Prop::TagValueLength, info->maxLength);
    ctx.setString(Prop::TagDescription, QString::fromUtf8(info->description));
    return codes::kOk;
}

int32_t fnBeginSTLVTag(CallContext& ctx)
{
    const int tag = ctx.getInt(Prop::TagNumber);
    if (!validTagNumber(tag))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный номер тега %1").arg(tag));
    FiscalTag c;
    c.tag = tag;
    c.type = kSTLV;
    ctx.device().state<FiscalTagsState>().container = std::move(c); // a new one replaces an unsent one
    return codes::kOk;
}

int32_t fnAddTag(CallContext& ctx)
{
    FiscalTagsState& st = ctx.device().state<FiscalTagsState>();
    if (!st.container)
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("Составной тег не начат"));
    FiscalTag t;
    if (ctx.getInt(Prop::TagType) == kSTLV)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Вложенный составной тег не поддерживается"));
    if (const int32_t r = readFiscalTag(ctx, t); r != codes::kOk)
        return r;
    st.container->members.push_back(std::move(t));
    return codes::kOk;
}

int32_t sendSTLV(CallContext& ctx, SentFiscalTag::Scope scope)
{
    FiscalTagsState& st = ctx.device().state<FiscalTagsState>();
    if (!st.container)
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("Составной тег не начат"));
    // The composite keeps the number it was begun with: TagNumber at the send is not looked at
    // (after the members it holds the last member's number).
    FiscalTag c = *st.container;
    const int32_t r = record(ctx, std::move(c), scope);
    if (r == codes::kOk)
        ctx.device().state<FiscalTagsState>().container.reset();
    return r;
}

int32_t fnSendSTLVTag(CallContext& ctx) { return sendSTLV(ctx, SentFiscalTag::Scope::Document); }
int32_t fnSendSTLVTagOperation(CallContext& ctx) { return sendSTLV(ctx, SentFiscalTag::Scope::Operation); }

} // namespace

void registerTagsArea(MethodTable& t)
{
    t.add(Method::FNSendTag, fnSendTag, 0xFF0C);
    t.add(Method::FNSendTagOperation, fnSendTagOperation, 0xFF4D);
    t.add(Method::FNSendSTLVTag, fnSendSTLVTag, 0xFF0C,
          {.sharedCommand = "a structured tag goes with the tag command (FNSendTag)"});
    t.add(Method::FNSendSTLVTagOperation, fnSendSTLVTagOperation, 0xFF4D,
          {.sharedCommand = "a structured tag goes with the operation's tag command (FNSendTagOperation)"});
    t.add(Method::FNSendCustomerEmail, fnSendCustomerEmail, 0xFF0C,
          {.sharedCommand = "the customer's address goes as tag 1008 with the tag command (FNSendTag)"});
    t.add(Method::FNSendSenderEmail, fnSendSenderEmail, 0xFF0C,
          {.sharedCommand = "the sender's address goes as tag 1117 with the tag command (FNSendTag)"});
    t.add(Method::FNSendUserAttribute, fnSendUserAttribute, 0xFF0C,
          {.sharedCommand = "the user attribute goes as composite tag 1084 with the tag command (FNSendTag)"});
    // The composite is built inside the component; nothing goes to the register until it is sent.
    t.add(Method::FNBeginSTLVTag, fnBeginSTLVTag, 0, {true, false});
    t.add(Method::FNAddTag, fnAddTag, 0, {true, false});
    // The component's own dictionary: no register is asked.
    t.add(Method::FNGetTagDescription, fnGetTagDescription, 0, {false, false});
}

} // namespace emu
