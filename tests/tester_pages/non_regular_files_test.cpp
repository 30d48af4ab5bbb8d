// Files named by the user that are not regular files. Opening a FIFO for reading waits until
// something writes into it, so every opener of the program and of the emulated component looks
// at the file before it opens it: the operation ends at once with the reason. A blocking open
// shows as this test never ending.
#include "tests/support/page_test_fixture.h"

#include "tester/pages/service/fmu_font.h"
#include "tester/pages/service/fmu_sd_card.h"
#include "tester/pages/service/fmu_table.h"
#include "tester/pages/status-print/fmu_print_image.h"
#include "tester/pages/status-print/fmu_print_image2.h"
#include "tester/pages/status-print/fmu_print_text.h"

#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>

#include <sys/stat.h>

#include <functional>

namespace {

class SpecialFilesTest : public PageTest {};

TEST_F(SpecialFilesTest, AFifoIsRefusedByEveryOpenerWithTheReason)
{
    const QString fifo = dir_.filePath(QStringLiteral("fifo"));
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString refusal =
        QStringLiteral("Не удалось открыть файл \"%1\": Это не обычный файл").arg(QDir::toNativeSeparators(fifo));

    struct Case {
        const char* name;
        std::function<void()> press;
        // The component's method that reads the file (its refusal on the result panel); none
        // where the program reads it (its refusal in an error box, no driver call with it).
        const char* method;
    };
    const Case cases[] = {
        {"Изображение из файла: Загрузить из файла",
         [&] {
             auto* p = open<TfmPrintImage2>();
             p->edtFileName->setText(fifo);
             p->btnLoad->click();
         },
         "LoadImage"},
        {"Шрифты: Загрузить шрифт",
         [&] {
             auto* p = open<TfmFont>();
             dialogs_.answerFiles({fifo});
             p->btnLoadFont->click();
         },
         "LoadFont"},
        {"Таблицы: Загрузить таблицы из файла",
         [&] {
             auto* p = open<TfmTable>();
             p->edtFileName->setText(fifo);
             p->btnImportTables->click();
         },
         "ImportTables"},
        {"Изображение из файла: Открыть",
         [&] {
             auto* p = open<TfmPrintImage2>();
             p->edtFileName->setText(QStringLiteral("before.bmp"));
             dialogs_.answerFiles({fifo});
             p->btnOpen->click();
             EXPECT_EQ(p->edtFileName->text(), QStringLiteral("before.bmp"));
         },
         nullptr},
        {"Изображение: Открыть файл",
         [&] {
             auto* p = open<TfmPrintImage>();
             dialogs_.answerFiles({fifo});
             p->btnOpenPicture->click();
         },
         nullptr},
        {"Текст: Открыть файл",
         [&] {
             auto* p = open<TfmPrintText>();
             const QStringList before = lines(p->Memo);
             dialogs_.answerFiles({fifo});
             p->btnOpenFile->click();
             EXPECT_EQ(lines(p->Memo), before);
         },
         nullptr},
        {"SD-карта: Записать загрузчик",
         [&] {
             auto* p = open<TfmSDCard>();
             dialogs_.answerFiles({fifo});
             p->btnWriteLoader->click();
         },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const qsizetype shown = errors().size();
        c.press();
        const QStringList calls = called();
        if (c.method) {
            EXPECT_EQ(panel(), QStringLiteral("(-30) ") + refusal);
            EXPECT_EQ(calls, QStringList{QString::fromLatin1(c.method)});
            // Nothing went out to the register: no frame, neither this call's nor an earlier one's.
            EXPECT_EQ(window_->edtInput->text(), QString());
            EXPECT_EQ(window_->edtOutput->text(), QString());
            EXPECT_EQ(errors().size(), shown);
        } else {
            ASSERT_EQ(errors().size(), shown + 1);
            EXPECT_EQ(errors().last(), refusal);
            EXPECT_FALSE(calls.contains(QStringLiteral("LoadBlockOnSDCard"))) << calls.join(' ').toStdString();
        }
    }
}

} // namespace
