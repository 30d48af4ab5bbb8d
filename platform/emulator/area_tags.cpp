// Area: fiscal tags sent into the open document (FNSendTag) or bound to the last item of the
// receipt (FNSendTagOperation), and composite tags, which are opened (FNBeginSTLVTag), filled
// (FNAddTag) and sent, under the number it was begun with, to the document or to its last item
// (FNSendSTLVTag, FNSendSTLVTagOperation). A tag sent into a receipt is recorded with its type and value in
// FiscalTagsState (area_tags.h); FNSendTag while the fiscal storage has a document of its own
// begun (a registration report) adds the tag to that document (StorageDocument, fiscal_model.h).
#include "platform/emulator/area_tags.h"

#include "common/code_pages.h"
#include "platform/emulator/areas.h"
#include "platform/emulator/emulator_codes.h"
#include "platform/emulator/fiscal_model.h"
#include "platform/emulator/method_table.h"

#include <QDateTime>

namespace emu {

using kelvane::DriverVariant;
using kelvane::Method;
using kelvane::Prop;

namespace {

constexpr int kTypeByte = 0;
constexpr int kTypeUInt16 = 1;
constexpr int kTypeUInt32 = 2;
constexpr int kTypeVLN = 3;
constexpr int kTypeFVLNOld = 4;
constexpr int kTypeBitField = 5;
constexpr int kTypeUnixTime = 6;
constexpr int kTypeString = 7;
constexpr int kTypeSTLV = 8;
constexpr int kTypeByteArray = 9;
constexpr int kTypeFVLN = 11;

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

} // namespace

int32_t readFiscalTag(CallContext& ctx, FiscalTag& t)
{
    t.tag = ctx.getInt(Prop::TagNumber);
    t.type = ctx.getInt(Prop::TagType);
    if (!validTagNumber(t.tag))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный номер тега %1").arg(t.tag));
    const int32_t n = ctx.getInt(Prop::TagValueInt);
    switch (t.type) {
    case kTypeByte:
        if (n < 0 || n > 0xFF)
            return codes::kInvalidValue;
        t.value = n;
        break;
    case kTypeUInt16:
        if (n < 0 || n > 0xFFFF)
            return codes::kInvalidValue;
        t.value = n;
        break;
    case kTypeUInt32: t.value = n; break;
    case kTypeVLN: {
        const QString vln = ctx.getString(Prop::TagValueVLN);
        if (!vln.isEmpty()) {
            if (!allDigits(vln) || vln.size() > 19)
                return codes::kInvalidValue;
            t.value = vln;
        } else {
            t.value = ctx.getString(Prop::TagValueBin);
        }
        break;
    }
    case kTypeFVLNOld:
    case kTypeFVLN: t.value = ctx.getDouble(Prop::TagValueFVLND); break;
    case kTypeBitField:
    case kTypeByteArray: t.value = ctx.getString(Prop::TagValueBin); break;
    case kTypeUnixTime: t.value = ctx.getDate(Prop::TagValueDateTime); break;
    case kTypeString: t.value = ctx.getString(Prop::TagValueStr); break;
    default: return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный тип тега %1").arg(t.type));
    }
    return codes::kOk;
}

QByteArray fiscalTagBytes(const FiscalTag& t)
{
    QByteArray value;
    if (t.type == kTypeSTLV) {
        for (const FiscalTag& m : t.members)
            value += fiscalTagBytes(m);
    } else if (const auto* i = std::get_if<int32_t>(&t.value)) {
        const int size = t.type == kTypeByte ? 1 : t.type == kTypeUInt16 ? 2 : 4;
        value = le32(uint32_t(*i)).left(size);
    } else if (const auto* s = std::get_if<QString>(&t.value)) {
        if (t.type == kTypeVLN && allDigits(*s)) {
            uint64_t v = s->toULongLong();
            do {
                value.append(char(v & 0xFF));
                v >>= 8;
            } while (v != 0);
        } else {
            value = cp1251::fromUnicode(*s);
        }
    } else if (const auto* d = std::get_if<kelvane::OleDateTime>(&t.value)) {
        // Unix time of the local date and time, as the fiscal storage keeps it.
        const QDateTime utc = d->toQDateTime();
        value = le32(uint32_t(utc.toSecsSinceEpoch()));
    } else if (const auto* f = std::get_if<double>(&t.value)) {
        const int64_t hundredths = int64_t(*f * 100.0 + (*f < 0 ? -0.5 : 0.5));
        value.append(char(2));
        value += le32(uint32_t(hundredths));
    }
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

int32_t sendTag(CallContext& ctx, SentFiscalTag::Scope scope)
{
    FiscalTag t;
    if (const int32_t r = readFiscalTag(ctx, t); r != codes::kOk)
        return r;
    if (t.type == kTypeSTLV)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Составной тег передается через FNBeginSTLVTag"));
    return record(ctx, std::move(t), scope);
}

int32_t fnSendTagOperation(CallContext& ctx) { return sendTag(ctx, SentFiscalTag::Scope::Operation); }

// One tag into the open document: the storage's own document (a registration report, a session
// report) when one is open, else the receipt open on the register; with neither the storage
// refuses.
int32_t fnSendTag(CallContext& ctx)
{
    EmulatedDevice& d = ctx.device();
    if (d.storageDocument.isOpen()) {
        FiscalTag t;
        if (const int32_t r = readFiscalTag(ctx, t); r != codes::kOk)
            return r;
        if (t.type == kTypeSTLV)
            return ctx.fail(codes::kInvalidValue, QStringLiteral("Составной тег передается через FNBeginSTLVTag"));
        ctx.addRequest(fiscalTagBytes(t));
        d.storageDocument.addTag(std::move(t));
        return codes::kOk;
    }
    if (d.document.isOpen())
        return sendTag(ctx, SentFiscalTag::Scope::Document);
    return refuse(ctx, codes::kFnWrongState);
}

int32_t fnBeginSTLVTag(CallContext& ctx)
{
    const int tag = ctx.getInt(Prop::TagNumber);
    if (!validTagNumber(tag))
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Неверный номер тега %1").arg(tag));
    FiscalTag c;
    c.tag = tag;
    c.type = kTypeSTLV;
    ctx.device().state<FiscalTagsState>().container = std::move(c); // a new one replaces an unsent one
    return codes::kOk;
}

int32_t fnAddTag(CallContext& ctx)
{
    FiscalTagsState& st = ctx.device().state<FiscalTagsState>();
    if (!st.container)
        return ctx.fail(codes::kNotInThisMode, QStringLiteral("Составной тег не начат"));
    FiscalTag t;
    if (const int32_t r = readFiscalTag(ctx, t); r != codes::kOk)
        return r;
    if (t.type == kTypeSTLV)
        return ctx.fail(codes::kInvalidValue, QStringLiteral("Вложенный составной тег не поддерживается"));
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
    // The composite is built inside the component; nothing goes to the register until it is sent.
    t.add(Method::FNBeginSTLVTag, fnBeginSTLVTag, 0, {true, false});
    t.add(Method::FNAddTag, fnAddTag, 0, {true, false});
}

} // namespace emu
