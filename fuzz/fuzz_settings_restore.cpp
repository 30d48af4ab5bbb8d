// Fuzz target: the settings restore. Whatever the stored text, LoadControlParams leaves every
// control within what it can hold (a spin box in its range, a combo box on one of its items, a
// text no longer than the stored file), never fills a secret or read-only edit, and readStoredInt
// gives a value within its bounds or none.
#include "common/memory_ini.h"
#include "common/safe_save.h"
#include "tester/settings_persistence.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimeEdit>
#include <QVBoxLayout>
#include <QWidget>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

namespace {

void check(bool condition)
{
    if (!condition)
        std::abort();
}

template <class W>
W* add(QWidget* parent, const char* name)
{
    auto* w = new W(parent);
    w->setObjectName(QString::fromLatin1(name));
    parent->layout()->addWidget(w);
    return w;
}

// A window with a control of every stored kind, and the ones never restored.
struct Window {
    Window()
    {
        root.setObjectName(QStringLiteral("fmFuzz"));
        new QVBoxLayout(&root);
        dateTime = add<QDateTimeEdit>(&root, "dteDateTime");
        dateTime->setDateTimeRange(QDateTime(QDate(2000, 1, 1), QTime(0, 0)), QDateTime(QDate(2099, 12, 31), QTime(23, 59)));
        date = add<QDateEdit>(&root, "dteDate");
        time = add<QTimeEdit>(&root, "dteTime");
        spin = add<QSpinBox>(&root, "seCount");
        spin->setRange(1, 100);
        combo = add<QComboBox>(&root, "cbKind");
        combo->addItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
        edit = add<QLineEdit>(&root, "edtText");
        secret = add<QLineEdit>(&root, "edtPassword");
        settings::markSecret(secret);
        readOnly = add<QLineEdit>(&root, "edtShown");
        readOnly->setText(QStringLiteral("shown"));
        readOnly->setReadOnly(true);
        memo = add<QPlainTextEdit>(&root, "Memo");
        check = add<QCheckBox>(&root, "chbFlag");
        group = add<QWidget>(&root, "rgChoice");
        group->setProperty("itemIndex", 0);
        radio = add<QRadioButton>(&root, "rbAlone");
    }

    QWidget root;
    QDateTimeEdit* dateTime;
    QDateEdit* date;
    QTimeEdit* time;
    QSpinBox* spin;
    QComboBox* combo;
    QLineEdit* edit;
    QLineEdit* secret;
    QLineEdit* readOnly;
    QPlainTextEdit* memo;
    QCheckBox* check;
    QWidget* group;
    QRadioButton* radio;
};

QApplication& app()
{
    static int argc = 1;
    static char name[] = "fuzz_settings_restore";
    static char* argv[] = {name, nullptr};
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication a(argc, argv);
    return a;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    app();
    const QByteArray text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    // A text the program would set aside as damaged never reaches the restore.
    if (!IniTextReadable(text))
        return 0;
    const MemoryIni ini(text);
    if (!ini.settings())
        return 0;
    QSettings& reg = *ini.settings();
    Window w;
    settings::LoadControlParams(QStringLiteral("fm"), &w.root, reg);
    check(w.spin->value() >= 1 && w.spin->value() <= 100);
    check(w.combo->currentIndex() >= 0 && w.combo->currentIndex() < 3);
    check(w.dateTime->dateTime() >= w.dateTime->minimumDateTime() &&
          w.dateTime->dateTime() <= w.dateTime->maximumDateTime());
    check(w.date->date().isValid() && w.time->time().isValid());
    // Texts are kept whole: each is at most as long as the file it came from.
    check(w.edit->text().size() <= text.size());
    check(w.memo->document()->characterCount() <= text.size() + 1);
    check(w.secret->text().isEmpty() && w.readOnly->text() == QStringLiteral("shown"));

    for (const char* key : {"PageIndex", "fm.seCount", "MPWidth"}) {
        const auto v = settings::readStoredInt(reg, QString::fromLatin1(key), -5, 1000);
        check(!v || (*v >= -5 && *v <= 1000));
    }
    return 0;
}
