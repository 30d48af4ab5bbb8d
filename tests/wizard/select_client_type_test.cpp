// The client-type page.
#include "wizard_window_fixture.h"

#include "wizard/fmu_select_client_type.h"
#include "wizard/page_list.h"

#include <QListWidget>

using namespace wizard;
using namespace wizardtest;

namespace {

// On show, row 0 is current. Next on row 0 sets Yur, row 1 clears it, and the next page after row
// 1 is the FFD page.
TEST_F(WizardWindowTest, ClientTypeSetsTheLegalEntityFlag)
{
    auto* p = page<TfmSelectClientType>();
    p->FormShow();
    EXPECT_EQ(p->listBox->currentRow(), 0);
    p->Next();
    EXPECT_TRUE(Controller().Yur);
    p->listBox->setCurrentRow(1);
    p->Next();
    EXPECT_FALSE(Controller().Yur);
    EXPECT_EQ(Controller().NextPageClass, QByteArray(pc::TfmFFD));
}

} // namespace
