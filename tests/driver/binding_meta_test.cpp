// The binding's tables: counts, interfaces, fixed dispatch identifiers, names.
#include "driver/kelvane.h"
#include "driver/kelvane_meta.h"

#include <QSet>
#include <QString>

#include <deque>
#include <map>
#include <set>
#include <type_traits>

#include <gtest/gtest.h>

using namespace kelvane;

namespace {

// Each entry of kProps is tallied under its (type, access) pair. The rows give the expected split
// per type. The read-write column sums to 400+93+84+42+9+3+6+0 = 637 and the read-only column to
// 100+47+42+11+5+2+0+1 = 208.
TEST(BindingMeta, PropertyCountsPerTypeAndAccess)
{
    struct Row {
        PropType type;
        int rw, ro;
    };
    const Row rows[] = {
        {PropType::Integer, 400, 100}, {PropType::WideString, 93, 47}, {PropType::WordBool, 84, 42},
        {PropType::Currency, 42, 11},  {PropType::DateTime, 9, 5},     {PropType::Double, 3, 2},
        {PropType::OleEnum, 6, 0},     {PropType::Variant, 0, 1},
    };
    // operator[] inserts a zero count for a pair that no property has. So an absent combination
    // such as Variant read-write simply reads as 0.
    std::map<std::pair<PropType, Access>, int> counts;
    for (const PropInfo& p : kProps)
        ++counts[{p.type, p.access}];
    int rw = 0, ro = 0;
    for (const Row& r : rows) {
        // The extra parentheses keep the comma inside the braced key from splitting the macro
        // arguments. On failure the type is printed as its enum number.
        EXPECT_EQ((counts[{r.type, Access::RW}]), r.rw) << int(r.type);
        EXPECT_EQ((counts[{r.type, Access::RO}]), r.ro) << int(r.type);
        // The totals come from the tallies, not from the expected rows. They therefore include
        // only properties whose type is one of the eight listed.
        rw += counts[{r.type, Access::RW}];
        ro += counts[{r.type, Access::RO}];
    }
    EXPECT_EQ(rw, 637);
    EXPECT_EQ(ro, 208);
    // 637 + 208 = 845, so the eight listed types account for the whole property count between
    // them.
    EXPECT_EQ(kPropCount, 845);
}

// kMethods is walked once, taking one contiguous run per interface in the order of the rows. The
// row counts add up to 441, which is kMethodCount.
TEST(BindingMeta, MethodsPerInterfaceInChainOrder)
{
    // first and last are null for interfaces that add no methods, and they are only compared when
    // count is above zero.
    struct Row {
        Interface iface;
        int count;
        const char* first;
        const char* last;
    };
    const Row rows[] = {
        {Interface::IKelvane, 151, "AddLD", "GetECRPrinterStatus"},
        {Interface::IKelvane2, 8, "ServerConnect", "GetFreeLDNumber"},
        {Interface::IKelvane3, 6, "SetIsString", "SetFieldMaxValue"},
        {Interface::IKelvane4, 0, nullptr, nullptr},
        {Interface::IKelvane6, 2, "CashControlOpen", "CashControlClose"},
        {Interface::IKelvane7, 1, "SaveParams", "SaveParams"},
        {Interface::IKelvane8, 0, nullptr, nullptr},
        {Interface::IKelvane9, 0, nullptr, nullptr},
        {Interface::IKelvane10, 0, nullptr, nullptr},
        {Interface::IKelvane11, 6, "GetEKLZCode1Status", "AboutBox"},
        {Interface::IKelvane12, 4, "PresenterKeep", "CloseScreen"},
        {Interface::IKelvane13, 0, nullptr, nullptr},
        {Interface::IKelvane14, 1, "SetSCPassword", "SetSCPassword"},
        {Interface::IKelvane44, 10, "MethodSupported", "SetDefCommandsParams"},
        {Interface::IKelvane45, 7, "GetInterval", "WaitForPrinting"},
        {Interface::IKelvane46, 2, "OutputReceipt", "Sale2"},
        {Interface::IKelvane47, 8, "CardPayProperties", "PrintZReportFromBuffer"},
        {Interface::IKelvane48, 202, "ClearPrintBuffer", "PlainTransferDisable"},
        {Interface::IKelvane49, 23, "ReadFontHash", "FNCheckItemBarcodeCrpt"},
        {Interface::IKelvane50, 0, nullptr, nullptr},
        {Interface::IKelvane51, 10, "EncryptData", "FNOpenCheckCorrectionNDS20"},
    };
    // Every interface needs exactly one row, because the walk below depends on the rows being in
    // chain order.
    ASSERT_EQ(std::size(rows), size_t(kInterfaceCount));
    EXPECT_EQ(kMethodCount, 441);

    // Each interface's methods are one contiguous run, in chain order.
    size_t at = 0;
    for (const Row& r : rows) {
        SCOPED_TRACE(interfaceName(r.iface));
        const size_t begin = at;
        // A run ends at the first entry of another interface. If an interface's methods were split
        // or out of order, its run would come up short and the assertion would stop the test.
        while (at < kMethods.size() && kMethods[at].iface == r.iface)
            ++at;
        // For a zero-count row the while loop does not advance, so at stays where it is for the
        // next interface.
        ASSERT_EQ(int(at - begin), r.count);
        if (r.count > 0) {
            EXPECT_STREQ(kMethods[begin].name, r.first);
            EXPECT_STREQ(kMethods[at - 1].name, r.last);
        }
    }
    // Reaching the end shows that no entries follow the last interface's run.
    EXPECT_EQ(at, kMethods.size());
    EXPECT_STREQ(interfaceName(Interface::IKelvane51), "IKelvane51");
}

// Seven methods have a kind other than Result, and every other method must be Result, so 441 − 7 =
// 434.
TEST(BindingMeta, SevenMethodsDifferFromTheFamily)
{
    const std::map<QString, MethodKind> special = {
        {"SetIsString", MethodKind::ArgBool},     {"SetFieldSize", MethodKind::ArgInt},
        {"SetFieldMinValue", MethodKind::ArgInt}, {"SetFieldMaxValue", MethodKind::ArgInt},
        {"MethodSupported", MethodKind::RetBool}, {"PropertySupported", MethodKind::RetBool},
        {"GetPortNames", MethodKind::RetString},
    };
    int others = 0;
    for (const MethodInfo& m : kMethods) {
        // The lookup turns the Latin-1 name into a QString key. The match is case-sensitive.
        const auto it = special.find(QLatin1String(m.name));
        if (it != special.end())
            EXPECT_EQ(m.kind, it->second) << m.name;
        else
            others += m.kind == MethodKind::Result ? 1 : 0;
    }
    // Only Result-kind methods outside the seven are counted. Reaching 434 means no other method
    // has a different kind.
    EXPECT_EQ(others, 434);
}

// The wrapper's signatures for the seven, the family and the accessors.
static_assert(std::is_same_v<decltype(&Kelvane::SetIsString), void (Kelvane::*)(bool)>);
static_assert(std::is_same_v<decltype(&Kelvane::SetFieldSize), void (Kelvane::*)(int32_t)>);
static_assert(std::is_same_v<decltype(&Kelvane::SetFieldMinValue), void (Kelvane::*)(int32_t)>);
static_assert(std::is_same_v<decltype(&Kelvane::SetFieldMaxValue), void (Kelvane::*)(int32_t)>);
static_assert(std::is_same_v<decltype(&Kelvane::MethodSupported), bool (Kelvane::*)()>);
static_assert(std::is_same_v<decltype(&Kelvane::PropertySupported), bool (Kelvane::*)()>);
static_assert(std::is_same_v<decltype(&Kelvane::GetPortNames), QString (Kelvane::*)()>);
// An ordinary family method, with no arguments, returns the int32_t result code.
static_assert(std::is_same_v<decltype(&Kelvane::GetECRStatus), int32_t (Kelvane::*)()>);
// A property getter carries the property's exact name. The setter is the lowercase set plus that
// name.
static_assert(std::is_same_v<decltype(&Kelvane::ResultCode), int32_t (Kelvane::*)()>);
static_assert(std::is_same_v<decltype(&Kelvane::setPassword), void (Kelvane::*)(int32_t)>);
// Currency, DateTime and Variant properties surface as Currency, OleDateTime and DriverVariant.
static_assert(std::is_same_v<decltype(&Kelvane::Summ17), Currency (Kelvane::*)()>);
static_assert(std::is_same_v<decltype(&Kelvane::setDate), void (Kelvane::*)(OleDateTime)>);
static_assert(std::is_same_v<decltype(&Kelvane::ModelParamValue), DriverVariant (Kelvane::*)()>);
// An OleEnum property is read and written as int32_t.
static_assert(std::is_same_v<decltype(&Kelvane::setBinaryConversion), void (Kelvane::*)(int32_t)>);

// Read-only properties have no setter; a method named Set+property stays the method.
template <typename K>
concept CanSetResultCode = requires(K& k)
{
    // The concept only checks that the call is well-formed. It never runs.
    k.setResultCode(0);
};
template <typename K>
concept CanSetModelParamValue = requires(K& k)
{
    k.setModelParamValue(DriverVariant{});
};
template <typename K>
concept CanSetPassword = requires(K& k)
{
    k.setPassword(1);
};
// ResultCode and ModelParamValue are read-only, so neither has a setter.
static_assert(!CanSetResultCode<Kelvane>);
static_assert(!CanSetModelParamValue<Kelvane>);
// Password is read-write and gets setPassword.
static_assert(CanSetPassword<Kelvane>);
// SetDate with a capital S is the method returning a result code. It is distinct from the setDate
// setter checked above.
static_assert(std::is_same_v<decltype(&Kelvane::SetDate), int32_t (Kelvane::*)()>);

// Each listed property must have the given fixed identifier, type and access, and the reverse
// lookup must map the identifier back to the same property.
TEST(BindingMeta, FixedDispatchIdentifiers)
{
    struct Row {
        const char* name;
        int32_t id;
        PropType type;
        Access access;
    };
    // A vector, because the generated sibling rows are appended below.
    std::vector<Row> rows = {
        {"ResultCode", 201, PropType::Integer, Access::RO},
        {"ResultCodeDescription", 202, PropType::WideString, Access::RO},
        {"ECRInput", 136, PropType::WideString, Access::RO},
        {"ECROutput", 140, PropType::WideString, Access::RO},
        {"OperatorNumber", 187, PropType::Integer, Access::RO},
        {"Password", 188, PropType::Integer, Access::RW},
        {"SysAdminPassword", 514, PropType::Integer, Access::RW},
        {"ConnectionType", 522, PropType::Integer, Access::RW},
        {"ComNumber", 114, PropType::Integer, Access::RW},
        {"BaudRate", 110, PropType::Integer, Access::RW},
        {"ComputerName", 487, PropType::WideString, Access::RW},
        {"IPAddress", 526, PropType::WideString, Access::RW},
        {"TCPPort", 524, PropType::Integer, Access::RW},
        {"Timeout", 229, PropType::Integer, Access::RW},
        {"Connected", 1906, PropType::WordBool, Access::RW},
        {"StringForPrinting", 216, PropType::WideString, Access::RW},
        {"FontType", 247, PropType::Integer, Access::RW},
        {"PrintWidth", 498, PropType::Integer, Access::RO},
        {"CharWidth", 499, PropType::Integer, Access::RO},
        {"UseReceiptRibbon", 243, PropType::WordBool, Access::RW},
        {"UseJournalRibbon", 242, PropType::WordBool, Access::RW},
        {"UseSlipDocument", 244, PropType::WordBool, Access::RW},
        {"StringQuantity", 217, PropType::Integer, Access::RW},
        {"CutType", 119, PropType::WordBool, Access::RW},
        {"BarCode", 103, PropType::WideString, Access::RW},
        {"LineNumber", 178, PropType::Integer, Access::RW},
        {"LineData", 177, PropType::WideString, Access::RW},
        {"Date", 122, PropType::DateTime, Access::RW},
        {"Time", 228, PropType::DateTime, Access::RW},
        {"DocumentNumber", 128, PropType::Integer, Access::RW},
        {"SessionNumber", 209, PropType::Integer, Access::RW},
        {"SerialNumber", 208, PropType::WideString, Access::RW},
        {"PointPosition", 190, PropType::WordBool, Access::RW},
        {"Price", 192, PropType::Currency, Access::RW},
        {"Quantity", 193, PropType::Double, Access::RW},
        {"Department", 123, PropType::Integer, Access::RW},
        {"CheckType", 113, PropType::Integer, Access::RW},
        {"ECRMode", 137, PropType::Integer, Access::RO},
        {"ECRModeDescription", 139, PropType::WideString, Access::RO},
        {"TableNumber", 223, PropType::Integer, Access::RW},
        {"RowNumber", 206, PropType::Integer, Access::RW},
        {"FieldNumber", 147, PropType::Integer, Access::RW},
        {"ValueOfFieldInteger", 245, PropType::Integer, Access::RW},
        {"ValueOfFieldString", 246, PropType::WideString, Access::RW},
        {"ModelParamNumber", 1904, PropType::Integer, Access::RW},
        {"ModelParamValue", 1903, PropType::Variant, Access::RO},
        {"TagNumber", 2177, PropType::Integer, Access::RW},
        {"TagType", 2178, PropType::Integer, Access::RW},
        {"TagValueInt", 2179, PropType::Integer, Access::RW},
        {"TagValueStr", 2180, PropType::WideString, Access::RW},
        {"TagValueDateTime", 2182, PropType::DateTime, Access::RW},
        {"TagValueVLN", 2346, PropType::WideString, Access::RW},
        {"TransferBytes", 231, PropType::WideString, Access::RW},
        {"BinaryConversion", 1974, PropType::OleEnum, Access::RW},
        {"FileName", 688, PropType::WideString, Access::RW},
        {"MethodName", 559, PropType::WideString, Access::RW},
        {"PropertyName", 560, PropType::WideString, Access::RW},
    };
    // The rows that add their siblings ("follow as").
    std::deque<std::string> names; // keeps the generated names alive (stable addresses)
    // deque::push_back never moves existing elements, so c_str() pointers stored in earlier rows
    // stay valid. A vector of strings could reallocate and leave them dangling.
    auto add = [&](const std::string& n, int32_t id, PropType t, Access a) {
        names.push_back(n);
        rows.push_back({names.back().c_str(), id, t, a});
    };
    // Summ1..Summ4 get 218..221.
    for (int i = 1; i <= 4; ++i)
        add("Summ" + std::to_string(i), 217 + i, PropType::Currency, Access::RW);
    // Summ5..Summ16 get 2057..2068.
    for (int i = 5; i <= 16; ++i)
        add("Summ" + std::to_string(i), 2052 + i, PropType::Currency, Access::RW);
    // Summ17..Summ20 step by 100: 247200, 247300, 247400, 247500.
    for (int i = 17; i <= 20; ++i)
        add("Summ" + std::to_string(i), 247200 + 100 * (i - 17), PropType::Currency, Access::RW);
    // Tax1..Tax4 get 224..227.
    for (int i = 1; i <= 4; ++i)
        add("Tax" + std::to_string(i), 223 + i, PropType::Integer, Access::RW);
    // 57 listed rows plus 4 + 12 + 4 + 4 generated ones gives 81.
    ASSERT_EQ(rows.size(), 81u);

    // Inserting each identifier catches two rows that share one. For example, StringQuantity 217
    // sits right next to Summ1 at 218.
    std::set<int32_t> ids;
    for (const Row& r : rows) {
        SCOPED_TRACE(r.name);
        const auto p = findProp(QString::fromLatin1(r.name));
        ASSERT_TRUE(p.has_value());
        EXPECT_EQ(info(*p).dispId, r.id);
        EXPECT_EQ(info(*p).type, r.type);
        EXPECT_EQ(info(*p).access, r.access);
        // The identifier-to-property lookup must return the same property that the name lookup
        // found.
        EXPECT_EQ(propByDispId(r.id), p);
        EXPECT_TRUE(ids.insert(r.id).second) << "duplicate identifier " << r.id;
    }
    // No other property carries a fixed identifier.
    int fixed = 0;
    // A dispId of 0 means no fixed identifier. The count of nonzero entries must match the 81 rows
    // checked above.
    for (const PropInfo& p : kProps)
        fixed += p.dispId != 0 ? 1 : 0;
    EXPECT_EQ(fixed, 81);
    // 247200 + 100 × (20 − 17) = 247500.
    EXPECT_EQ(propByDispId(247500), Prop::Summ20);
    // Zero is the "none" value, so it maps to no property.
    EXPECT_FALSE(propByDispId(0).has_value());
}

TEST(BindingMeta, NamesAreUniqueAndNoMethodIsNamedLikeAnAccessor)
{
    // Property names are kept lowercase so that duplicates are caught regardless of case. Setter
    // names are kept in exact case.
    QSet<QString> props, setters;
    for (const PropInfo& p : kProps) {
        EXPECT_FALSE(props.contains(QString::fromLatin1(p.name).toLower())) << p.name;
        props.insert(QString::fromLatin1(p.name).toLower());
        if (p.access == Access::RW)
            setters.insert(QStringLiteral("set") + QLatin1String(p.name)); // exact case
    }
    QSet<QString> methods;
    QStringList getSetLike;
    for (const MethodInfo& m : kMethods) {
        const QString name = QString::fromLatin1(m.name);
        EXPECT_FALSE(methods.contains(name.toLower())) << m.name;
        methods.insert(name.toLower());
        EXPECT_FALSE(props.contains(name.toLower())) << "method named like a property getter: " << m.name;
        // The comparison is exact case, so the method SetDate does not clash with the setter
        // setDate.
        EXPECT_FALSE(setters.contains(name)) << "method named like a setter: " << m.name;
        // mid(3) drops the Get or Set prefix. For example, "SetDate" becomes "date", which matches
        // the property Date.
        if ((name.startsWith(QLatin1String("Get")) || name.startsWith(QLatin1String("Set"))) &&
            props.contains(name.mid(3).toLower()))
            getSetLike << name;
    }
    // The methods named Get/Set + a property name: they stay methods (capital G/S).
    getSetLike.sort();
    QStringList expected = {"SetDate",
                            "SetTime",
                            "SetPointPosition",
                            "SetSerialNumber",
                            "SetDozeInMilliliters",
                            "SetDozeInMoney",
                            "SetEKLZResultCode",
                            "SetFieldSize",
                            "SetSCPassword",
                            "GetEKLZVersion",
                            "GetEKLZData",
                            "GetTSPIOTEventsCount",
                            "GetTSPIOTEventsList"};
    // Both lists are sorted, so only their contents are compared, not their order.
    expected.sort();
    EXPECT_EQ(getSetLike, expected);
    // Lookups are case-insensitive.
    EXPECT_EQ(findMethod(u"getecrstatus"), Method::GetECRStatus);
    EXPECT_EQ(findProp(u"RESULTCODE"), Prop::ResultCode);
    // An unknown name yields an empty optional rather than a default entry.
    EXPECT_FALSE(findProp(u"NoSuchProperty").has_value());
}

TEST(BindingMeta, SecretPropertiesAreMarked)
{
    for (Prop p : {Prop::Password, Prop::SysAdminPassword, Prop::AuthKey, Prop::NewAuthKey, Prop::Token,
                   Prop::CrptToken, Prop::SCPassword, Prop::NewSCPassword, Prop::CashControlPassword,
                   Prop::LDSysAdminPassword, Prop::NewPasswordTI})
        EXPECT_TRUE(isSecret(p)) << info(p).name;
    // Ordinary properties are used as controls that must not be marked secret.
    for (Prop p : {Prop::ResultCode, Prop::StringForPrinting, Prop::ComNumber})
        EXPECT_FALSE(isSecret(p)) << info(p).name;
}

} // namespace
