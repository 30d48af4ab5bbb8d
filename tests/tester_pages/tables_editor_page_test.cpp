// "Таблицы..." on "Запросы" and "Редактирование таблиц..." on "Таблицы" open the component's own
// table editor over the register's tables; what is accepted there reaches the register.
#include "tests/support/page_test_fixture.h"

#include "tester/pages/service/fmu_table.h"
#include "tester/pages/status-print/fmu_device_status.h"

#include <QListWidget>

namespace {

using emu::EmulatorControl;

class TablesEditorPageTest : public PageTest {
protected:
    // The editor's answer: the tables it listed, a value typed into table 1, field 4, accepted.
    void acceptAnEdit()
    {
        editor_ = std::make_unique<emu::ScopedTablesDialogRunner>([this](emu::TablesDialog& d) {
            listed_ = d.lbTables->count();
            d.selectTable(0);
            EXPECT_TRUE(d.editValue(4, QStringLiteral("2")));
            return true;
        });
    }
    static QString cutting()
    {
        QString v;
        device([&](emu::EmulatedDevice& d) {
            if (auto it = d.tablePresets.find({1, 1, 4}); it != d.tablePresets.end())
                v = kelvane::variantText(it->second);
        });
        return v;
    }

    std::unique_ptr<emu::ScopedTablesDialogRunner> editor_;
    int listed_ = 0;
};

TEST_F(TablesEditorPageTest, BothButtonsOpenTheEditor)
{
    struct Case {
        const char* name;
        std::function<QPushButton*()> open;
    };
    const Case cases[] = {
        {"Запросы", [this] { return open<TfmDeviceStatus>()->btnTables; }},
        {"Таблицы", [this] { return open<TfmTable>()->btnShowTablesDlg; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EmulatorControl::reset();
        tablesEditorShown_ = 0;
        QPushButton* button = c.open();
        ASSERT_NE(button, nullptr);
        button->click();
        EXPECT_EQ(tablesEditorShown_, 1);
        EXPECT_EQ(panel(), panelText(0));
        EXPECT_TRUE(cutting().isEmpty()); // cancelled: nothing written

        acceptAnEdit();
        button->click();
        EXPECT_EQ(listed_, 24);
        EXPECT_EQ(cutting(), QStringLiteral("2"));
        editor_.reset();
    }
}

} // namespace
