// The program's single driver object: created on first use, the same object until freed, and a
// failed creation reported with the program's prefix and retried on the next call.
#include "tdriver_fixture.h"

#include "common/errors.h"

using kelvane::DriverComError;
using kelvane::DriverCreationError;

namespace {

// Every creation failure message is this prefix followed by the underlying error's text.
const QString kPrefix = QStringLiteral("Ошибка создания объекта драйвера: ");

using DriverLifecycle = TDriverFixture;

// Driver() creates the object on first use and then returns the same address. FreeDriver may be
// called twice.
TEST_F(DriverLifecycle, SameObjectUntilFreedThenANewOne)
{
    EXPECT_FALSE(DriverExists());
    TDriver& first = Driver();
    EXPECT_TRUE(DriverExists());
    EXPECT_EQ(&first, &Driver());
    first.setPassword(7);

    FreeDriver();
    EXPECT_FALSE(DriverExists());
    FreeDriver(); // freeing twice is harmless
    EXPECT_FALSE(DriverExists());

    // A new component instance: what the old one kept is gone.
    TDriver& second = Driver();
    EXPECT_TRUE(DriverExists());
    // A fresh object reports password 30 and model 19, so the 7 set on the first object did not
    // carry over.
    EXPECT_EQ(second.Password(), 30);
    EXPECT_EQ(second.GetModelID(), 19);
}

TEST_F(DriverLifecycle, DriverExistsDoesNotCreate)
{
    EXPECT_FALSE(DriverExists());
    EXPECT_FALSE(DriverExists());
    // DriverExists recorded no property access or call, so it never reaches the backend.
    EXPECT_TRUE(recording().entries().empty());
}

TEST_F(DriverLifecycle, FailedCreationIsPrefixedAndRetriedOnTheNextCall)
{
    // The failure applies to the next creation only. The catch checks that what() gives the same
    // text as text().
    emu::EmulatorControl::failNextCreation(QStringLiteral("Класс не зарегистрирован"));
    try {
        Driver();
        FAIL() << "no exception";
    } catch (const DriverCreationError& e) {
        EXPECT_EQ(e.text(), kPrefix + QStringLiteral("Класс не зарегистрирован"));
        EXPECT_EQ(QString::fromStdString(e.what()), e.text());
    }
    EXPECT_FALSE(DriverExists());

    // The next call tries again and succeeds.
    EXPECT_NO_THROW(Driver());
    EXPECT_TRUE(DriverExists());
}

// A null factory gets the same message as an unregistered class. A component error keeps its type.
// Any other exception is rethrown as a UserError carrying its what() text. Every case leaves no
// driver behind.
TEST(DriverCreation, FailuresOfEveryKindKeepTheirKindAndGetThePrefix)
{
    struct Case {
        const char* what;
        kelvane::KelvaneFactory factory;
        QString expected;
    };
    const std::vector<Case> cases = {
        {"no factory", nullptr, kPrefix + QStringLiteral("Класс не зарегистрирован")},
        {"component error",
         []() -> std::unique_ptr<kelvane::KelvaneBackend> {
             throw DriverComError(-5, QStringLiteral("Нет интерфейса"));
         },
         kPrefix + QStringLiteral("Нет интерфейса")},
        {"other exception",
         []() -> std::unique_ptr<kelvane::KelvaneBackend> { throw std::runtime_error("out of memory"); },
         kPrefix + QStringLiteral("out of memory")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        kelvane::ScopedKelvaneFactory scope(c.factory);
        try {
            Driver();
            ADD_FAILURE() << "no exception";
        } catch (const DriverComError& e) {
            EXPECT_EQ(e.text(), c.expected);
        } catch (const std::exception& e) {
            EXPECT_EQ(exceptionText(e), c.expected);
            EXPECT_NE(dynamic_cast<const UserError*>(&e), nullptr);
        }
        EXPECT_FALSE(DriverExists());
    }
    // A component error stays a component error.
    kelvane::ScopedKelvaneFactory scope(
        []() -> std::unique_ptr<kelvane::KelvaneBackend> { throw DriverComError(-5, QStringLiteral("x")); });
    EXPECT_THROW(Driver(), DriverComError);
}

// Check throws SilentAbort for every non-zero code tested, both signs and the int32 extremes
// included.
TEST(DriverCheck, OnlyZeroPasses)
{
    EXPECT_NO_THROW(TDriver::Check(0));
    for (int code : {1, -1, 80, 93, INT32_MIN, INT32_MAX}) {
        SCOPED_TRACE(code);
        EXPECT_THROW(TDriver::Check(code), SilentAbort);
    }
}

} // namespace
