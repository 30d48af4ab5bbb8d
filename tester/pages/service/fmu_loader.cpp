/*
 * Reads the loader version through the driver on one button and shows it in a read-only edit.
 */
#include "tester/pages/service/fmu_loader.h"

#include "common/guard.h"
#include "driver/untdriver.h"
#include "tester/page_form.h"

#include <QLineEdit>

TfmLoader::TfmLoader(QWidget* parent) : TPage(parent)
{
    PageForm f(this, "fmLoader", "Загрузчик", Texts::Resource);
    f.row([&] {
        edtLoaderVersion = f.edit("edtLoaderVersion", {}, {}, {.readOnly = true, .maxLength = 100});
        btnReadLoaderVersion =
            f.button("btnReadLoaderVersion", "Прочитать версию загрузчика", {}, &TfmLoader::btnReadLoaderVersionClick);
    });
    f.stretch();
}

void TfmLoader::btnReadLoaderVersionClick()
{
    OperationScope scope(this);
    TDriver& d = Driver();
    // Check comes before setText, so the edit changes only after a read that passes Check.
    Check(d.ReadLoaderVersion());
    edtLoaderVersion->setText(d.LoaderVersion());
}
