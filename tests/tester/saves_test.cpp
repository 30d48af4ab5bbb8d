// The test program's saves on a full disk: a memo save and the settings store either write the
// whole file or leave the old one as it was, and say which file failed and why.

#include "tester/page_helpers.h"
#include "tester/settings_persistence.h"

#include "tests/support/error_text.h"
#include "tests/support/file_size_limit.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPlainTextEdit>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace {

QByteArray readFile(const QString& name)
{
    QFile f(name);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
}

const QByteArray kOld = "[Old]\nkey=content\n";
// A memo text long enough that the settings file outgrows the limit of the disk.
constexpr int kLongText = 4096;

class SavesOnAFullDisk : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const char* name) const { return dir.filePath(QString::fromLatin1(name)); }

    // Saves once under the limit and once without it: the first fails naming the file and the
    // system's reason and leaves the old content; the second writes the file whole.
    void expectWholeOrNothing(const QString& file, const std::function<void()>& save,
                              const std::function<void()>& checkWhole)
    {
        {
            QFile old(file);
            ASSERT_TRUE(old.open(QIODevice::WriteOnly));
            old.write(kOld);
        }
        {
            const ScopedFileSizeLimit limit(4096);
            ASSERT_TRUE(limit.active());
            const QString message = errorOf(save);
            EXPECT_EQ(message, QStringLiteral("Не удалось создать файл \"%1\": Файл слишком велик")
                                   .arg(QDir::toNativeSeparators(file)));
        }
        EXPECT_EQ(readFile(file), kOld);
        EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files | QDir::Hidden), QStringList{QFileInfo(file).fileName()});
        save();
        checkWhole();
    }

    QTemporaryDir dir;
};

TEST_F(SavesOnAFullDisk, MemoSave)
{
    QPlainTextEdit memo;
    QStringList lines;
    for (int i = 0; i < 1000; ++i)
        lines << QStringLiteral("строка %1 ----").arg(i, 4, 10, QLatin1Char('0'));
    memo.setPlainText(lines.join(QLatin1Char('\n')));
    const QString file = path("memo.txt");
    expectWholeOrNothing(
        file, [&] { memoSaveToFile(&memo, file); }, [&] { EXPECT_EQ(readFile(file).count("\n"), 1000); });
}

TEST_F(SavesOnAFullDisk, SettingsStore)
{
    const QString file = path("settings.ini");
    const settings::ScopedParamsFile store(file);
    QWidget form;
    form.setObjectName(QStringLiteral("fmTest"));
    auto* memo = new QPlainTextEdit(&form);
    memo->setObjectName(QStringLiteral("Memo"));
    memo->setPlainText(QString(kLongText, QLatin1Char('m')));
    auto* spin = new QSpinBox(&form);
    spin->setObjectName(QStringLiteral("spnCount"));
    for (int i = 0; i < 3; ++i) {
        auto* more = new QPlainTextEdit(&form);
        more->setObjectName(QStringLiteral("Memo%1").arg(i));
        more->setPlainText(QString(kLongText, QLatin1Char('a' + i)));
    }
    spin->setValue(42);
    expectWholeOrNothing(
        file, [&] { settings::SaveParams(QStringLiteral("fmTest"), &form); },
        [&] {
            QSettings back(file, QSettings::IniFormat);
            EXPECT_EQ(back.value(QStringLiteral("Pennex/A4/Param/fmTest.spnCount")).toInt(), 42);
            EXPECT_EQ(back.value(QStringLiteral("Pennex/A4/Param/fmTest.Memo2")).toString().size(), kLongText);
        });
}

// Windows that save as they close at the end write the file once: nothing before commit(), the
// values of a window already gone are in it, and a failed write is one message naming the file.
TEST_F(SavesOnAFullDisk, WindowsClosingTogetherWriteTheFileOnce)
{
    const QString file = path("settings.ini");
    const settings::ScopedParamsFile store(file);
    const auto makeForm = [](const QString& name, int value) {
        auto form = std::make_unique<QWidget>();
        form->setObjectName(name);
        auto* memo = new QPlainTextEdit(form.get());
        memo->setObjectName(QStringLiteral("Memo"));
        memo->setPlainText(QString(kLongText, QLatin1Char('m')));
        auto* spin = new QSpinBox(form.get());
        spin->setObjectName(QStringLiteral("spnCount"));
        spin->setValue(value);
        return form;
    };
    const auto closeBoth = [&] {
        settings::SaveTogether together;
        for (const auto& [name, value] : {std::pair(QStringLiteral("fmOne"), 11), std::pair(QStringLiteral("fmTwo"), 22)}) {
            std::unique_ptr<QWidget> form = makeForm(name, value);
            settings::SaveParams(name, form.get());
        } // each form is gone before the write
        EXPECT_EQ(readFile(file), kOld) << "nothing is written before the commit";
        together.commit();
    };
    expectWholeOrNothing(file, closeBoth, [&] {
        QSettings back(file, QSettings::IniFormat);
        EXPECT_EQ(back.value(QStringLiteral("Pennex/A4/Param/fmOne.spnCount")).toInt(), 11);
        EXPECT_EQ(back.value(QStringLiteral("Pennex/A4/Param/fmTwo.spnCount")).toInt(), 22);
        EXPECT_EQ(back.value(QStringLiteral("Old/key")).toString(), QStringLiteral("content"));
    });
}

} // namespace
