// The one save routine: whole or not at all, for plain files and INI settings files.
#include "common/safe_save.h"

#include "common/errors.h"
#include "common/lang_utils.h"
#include "common/startup_notices.h"
#include "tests/support/file_size_limit.h"
#include "tests/support/settings_texts.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

namespace {

// 200 KB of random bytes, the same every run.
QByteArray randomBytes()
{
    std::mt19937 gen(32);
    QByteArray data(200 * 1024, '\0');
    for (char& c : data)
        c = char(gen() & 0xFF);
    return data;
}

class SafeSave : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir.isValid()); }
    QString path(const QString& name) const { return dir.filePath(name); }
    static QByteArray readFile(const QString& name)
    {
        QFile f(name);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }
    static void writeFile(const QString& name, const QByteArray& data)
    {
        QFile f(name);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(data);
    }
    QStringList files() const { return QDir(dir.path()).entryList(QDir::Files | QDir::Hidden); }

    QTemporaryDir dir;
};

TEST_F(SafeSave, WritesTheWholeFileOrLeavesTheOldOne)
{
    const QString name = path(QStringLiteral("out.bin"));
    writeFile(name, "old");
    // Sizes below, at and past the buffers a writer might keep.
    for (const int size : {0, 1, 4096, 16384, 100000}) {
        SCOPED_TRACE(size);
        const QByteArray data(size, 'x');
        EXPECT_EQ(TrySaveFileData(name, data), QString());
        EXPECT_EQ(readFile(name), data);
    }
    writeFile(name, "old");
    for (const int size : {4097, 10000, 100000}) {
        SCOPED_TRACE(size);
        QString reason;
        {
            const ScopedFileSizeLimit limit(4096);
            ASSERT_TRUE(limit.active());
            reason = TrySaveFileData(name, QByteArray(size, 'y'));
        }
        EXPECT_EQ(reason, QStringLiteral("Файл слишком велик"));
        EXPECT_EQ(readFile(name), QByteArray("old"));
        EXPECT_EQ(files(), QStringList{QStringLiteral("out.bin")});
    }
}

// A failed save names the file and says why in Russian: the system's reason, not Qt's English.
TEST_F(SafeSave, AFailureNamesTheFileAndTheReason)
{
    writeFile(path(QStringLiteral("plain")), "x");
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("folder")));
    const struct {
        const char* name;
        const char* reason;
    } cases[] = {
        {"no-such-folder/out.txt", "Нет такого файла или каталога"},
        {"plain/out.txt", "Часть пути не является каталогом"},
        {"folder", "Это каталог"},
    };
    for (const auto& c : cases) {
        const QString name = path(QString::fromUtf8(c.name));
        QString message;
        try {
            SaveFileData(name, "data");
        } catch (const UserError& e) {
            message = exceptionText(e);
        }
        EXPECT_EQ(message, QStringLiteral("Не удалось создать файл \"%1\": %2")
                               .arg(QDir::toNativeSeparators(name), QString::fromUtf8(c.reason)));
    }
    const QString name = path(QStringLiteral("no-such-folder/out.txt"));
    QString message;
    try {
        SaveFileData(name, "data", QStringLiteral("Файл %1 не записан: %2"));
    } catch (const UserError& e) {
        message = exceptionText(e);
    }
    EXPECT_EQ(message, QStringLiteral("Файл %1 не записан: Нет такого файла или каталога").arg(name));
}

TEST_F(SafeSave, IniFileKeepsOtherValuesAndSurvivesAFullDisk)
{
    const QString name = path(QStringLiteral("sub/settings.ini"));
    ASSERT_EQ(TrySaveIniFile(name,
                             [](QSettings& s) {
                                 s.setValue(QStringLiteral("Other/kept"),
                                            QStringLiteral("yes, with = and ; \"quotes\""));
                                 s.setValue(QStringLiteral("Main/n"), 1);
                             }),
              QString());
    const QByteArray before = readFile(name);
    QString reason;
    {
        const ScopedFileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        reason = TrySaveIniFile(name, [](QSettings& s) {
            s.setValue(QStringLiteral("Main/n"), 2);
            s.setValue(QStringLiteral("Main/text"), QString(10000, QLatin1Char('t')));
        });
    }
    EXPECT_EQ(reason, QStringLiteral("Файл слишком велик"));
    EXPECT_EQ(readFile(name), before);

    ASSERT_EQ(TrySaveIniFile(name, [](QSettings& s) { s.setValue(QStringLiteral("Main/n"), 3.5); }), QString());
    QSettings back(name, QSettings::IniFormat);
    EXPECT_EQ(back.value(QStringLiteral("Main/n")).toDouble(), 3.5);
    EXPECT_EQ(back.value(QStringLiteral("Other/kept")).toString(), QStringLiteral("yes, with = and ; \"quotes\""));
    EXPECT_EQ(QDir(path(QStringLiteral("sub"))).entryList(QDir::Files | QDir::Hidden),
              QStringList{QStringLiteral("settings.ini")});
}

TEST_F(SafeSave, TheLanguageFileIsWrittenWholeOrNotAtAll)
{
    LanguageStore store(dir.path());
    store.SetLanguage(QStringLiteral("EN"));
    const QByteArray before = readFile(store.LanguageParamsFileName());
    ASSERT_TRUE(before.contains("EN"));
    {
        const ScopedFileSizeLimit limit(0);
        ASSERT_TRUE(limit.active());
        store.SetLanguage(QStringLiteral("RU")); // unreported, as before
    }
    EXPECT_EQ(readFile(store.LanguageParamsFileName()), before);
}

TEST_F(SafeSave, ASaveOverAFileOfGarbageChecksOnlyTheValuesItWrote)
{
    const QString name = path(QStringLiteral("settings.ini"));
    writeFile(name, randomBytes());
    ASSERT_EQ(TrySaveIniFile(name,
                             [](QSettings& s) {
                                 s.setValue(QStringLiteral("Main/n"), 7);
                                 s.setValue(QStringLiteral("Main/text"), QStringLiteral("Текст = ; \"x\""));
                             }),
              QString());
    QSettings back(name, QSettings::IniFormat);
    EXPECT_EQ(back.status(), QSettings::NoError);
    EXPECT_EQ(back.value(QStringLiteral("Main/n")).toInt(), 7);
    EXPECT_EQ(back.value(QStringLiteral("Main/text")).toString(), QStringLiteral("Текст = ; \"x\""));
}

TEST_F(SafeSave, AnUnreadableIniFileIsSetAsideOnceBesideItself)
{
    const QString name = path(QStringLiteral("locale.ini"));
    TakeStartupNotices();
    // Nothing to set aside: no file, a good file, an empty one.
    EXPECT_FALSE(SetAsideUnreadableIni(name, QStringLiteral("Файл")));
    writeFile(name, "[Locale]\nLang=EN\n");
    EXPECT_FALSE(SetAsideUnreadableIni(name, QStringLiteral("Файл")));
    writeFile(name, "");
    EXPECT_FALSE(SetAsideUnreadableIni(name, QStringLiteral("Файл")));
    EXPECT_TRUE(TakeStartupNotices().isEmpty());
    EXPECT_EQ(files(), QStringList{QStringLiteral("locale.ini")});

    const QByteArray garbage = randomBytes();
    writeFile(name, garbage);
    EXPECT_TRUE(SetAsideUnreadableIni(name, QStringLiteral("Файл выбора языка")));
    EXPECT_EQ(files(), QStringList{QStringLiteral("locale.ini.damaged")});
    EXPECT_EQ(readFile(name + QStringLiteral(".damaged")), garbage);
    const QStringList notices = TakeStartupNotices();
    ASSERT_EQ(notices.size(), 1);
    EXPECT_TRUE(notices[0].startsWith(QStringLiteral("Файл выбора языка \"%1\"").arg(QDir::toNativeSeparators(name))))
        << notices[0].toStdString();
    EXPECT_TRUE(notices[0].contains(QDir::toNativeSeparators(name + QStringLiteral(".damaged"))));
    EXPECT_FALSE(SetAsideUnreadableIni(name, QStringLiteral("Файл выбора языка"))); // once
    EXPECT_TRUE(TakeStartupNotices().isEmpty());

    // Damaged again later: an earlier set-aside file is kept.
    writeFile(name, "[Locale\n\x01\x02");
    EXPECT_TRUE(SetAsideUnreadableIni(name, QStringLiteral("Файл выбора языка")));
    EXPECT_EQ(readFile(name + QStringLiteral(".damaged")), garbage);
    EXPECT_EQ(readFile(name + QStringLiteral(".damaged.2")), QByteArray("[Locale\n\x01\x02"));
    EXPECT_EQ(TakeStartupNotices().size(), 1);
}

TEST_F(SafeSave, AValueDecodedAsABinaryStreamIsNoSettingsFile)
{
    // Printable text whose stream claims a string of about 3.4 GB: read as settings, its decoder
    // would ask for that much memory.
    const QString name = path(QStringLiteral("params.ini"));
    TakeStartupNotices();
    for (const QByteArray& value : {QByteArray("@Variant(\\0\\0\\0\\n\\xca\\xa8\\xd2\\xdb)"),
                                    QByteArray("\"@DateTime(\\0\\xff\\xff\\xff\\xff)\""),
                                    QByteArray("1, @Variant(\\0\\0\\0\\n\\xca\\xa8\\xd2\\xdb)")}) {
        SCOPED_TRACE(value.toStdString());
        writeFile(name, "[Pennex]\nA4\\Param\\MPWidth=" + value + "\n");
        EXPECT_TRUE(SetAsideUnreadableIni(name, QStringLiteral("Файл настроек")));
        EXPECT_FALSE(QFileInfo::exists(name));
        QFile::remove(name + QStringLiteral(".damaged"));
    }
    EXPECT_EQ(TakeStartupNotices().size(), 1) << "told once";

    // A text the user typed that starts so is written escaped, and read back as typed.
    ASSERT_EQ(TrySaveIniFile(name, [](QSettings& s) { s.setValue(QStringLiteral("Main/text"), "@Variant(x)"); }),
              QString());
    EXPECT_FALSE(SetAsideUnreadableIni(name, QStringLiteral("Файл настроек")));
    EXPECT_EQ(QSettings(name, QSettings::IniFormat).value(QStringLiteral("Main/text")).toString(),
              QStringLiteral("@Variant(x)"));
}

// Whether the settings reader takes a value of the file, or an item of a list value, for a
// binary stream: neither a text nor a byte array.
bool readerDecodesAStream(const QString& fileName)
{
    const QSettings ini(fileName, QSettings::IniFormat);
    const auto stream = [](const QVariant& v) {
        return v.typeId() != QMetaType::QString && v.typeId() != QMetaType::QByteArray;
    };
    for (const QString& key : ini.allKeys()) {
        const QVariant v = ini.value(key);
        const QVariantList items = v.typeId() == QMetaType::QVariantList ? v.toList() : QVariantList();
        if (std::any_of(items.cbegin(), items.cend(), stream) ||
            (items.isEmpty() && v.typeId() != QMetaType::QStringList && stream(v)))
            return true;
    }
    return false;
}

// The check takes a value apart as the settings reader does (quotes, escapes, list items,
// comments, lines that go on): only a value or list item the reader decodes as a stream makes the
// text unreadable. Each line is checked against the reader itself, with a harmless stream (the
// number 7) in place of "(7)".
TEST_F(SafeSave, OnlyAValueTheReaderDecodesAsAStreamMakesTheTextUnreadable)
{
    const QByteArray seven("(\\0\\0\\0\\x2\\0\\0\\0\\x7)");
    const struct {
        const char* line;
        bool stream;
    } cases[] = {
        {"k=@Variant(7)", true},               // the tag at a value's start
        {"k = \t@Variant(7)", true},           // blanks before a value
        {"k=\"@Variant(7)\"", true},           // the quotes go
        {"k=\"\" \t@Variant(7)", true},        // blanks after a closing quote go
        {"k=\"@Var\"iant(7)", true},           // quotes within the tag
        {"k=\\x40Variant(7)", true},           // "@" escaped in hexadecimal
        {"k=\\100Variant(7)", true},           // and in octal
        {"k=\\q@Variant(7)", true},            // an unknown escape is dropped
        {"k=1, @Variant(7)", true},            // a list item
        {"k=\"a,b\",\t\"@Variant(7)\"", true}, // a quoted list item after a quoted comma
        {"k=\\\\,@Variant(7)", true},          // an escaped backslash before a comma
        {"k=a\\\n, @Variant(7)", true},        // a line that goes on
        {"k=\"10,@Variant(7)\"", false},       // a comma within quotes
        {"k=\"a=1, @Variant(7)\"", false},     // an equals sign and a comma within quotes
        {"k=\" @Variant(7)\"", false},         // a quoted blank
        {"k=a\\,@Variant(7)", false},          // an escaped comma is dropped: no list
        {"k=a\\\"@Variant(7)\"", false},       // an escaped quote
        {"k=\"a\n,@Variant(7)\"", false},      // a quoted line end
        {"k=a;,@Variant(7)", false},           // a comment
        {"; k=@Variant(7)", false},            // a comment line
        {"\"k=a\",@Variant(7)", false},        // no "=" outside quotes: no value
        {"k=@@Variant(7)", false},             // "@" doubled
        {"k=a, @@Variant(7)", false},          // also in a list item
        {"k=@ByteArray(7)", false},            // a byte array
    };
    // A file of its own for each case: the reader keeps what it read of a file of the same name,
    // size and time.
    int n = 0;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.line);
        const QString name = path(QStringLiteral("values%1.ini").arg(++n));
        const QByteArray text = "[M]\n" + QByteArray(c.line).replace("(7)", seven) + "\n";
        writeFile(name, text);
        ASSERT_EQ(readerDecodesAStream(name), c.stream) << "the case as the reader reads it";
        EXPECT_EQ(IniTextReadable(text), !c.stream);
    }

    // Binary values as the settings writer makes them, beside a text that only looks like one.
    const QVariant values[] = {
        QDateTime(QDate(2024, 2, 29), QTime(13, 45)),
        QVariant::fromValue(QUrl(QStringLiteral("http://kassa.example/a,b=c"))),
        QVariantList{1, QStringLiteral("x,y"), QVariant::fromValue(QUrl(QStringLiteral("http://kassa.example")))},
    };
    for (const QVariant& value : values) {
        SCOPED_TRACE(value.toString().toStdString());
        const QString name = path(QStringLiteral("values%1.ini").arg(++n));
        {
            QSettings ini(name, QSettings::IniFormat);
            ini.setValue(QStringLiteral("Main/text"), QStringLiteral("10,@Variant(1)"));
            ini.setValue(QStringLiteral("Main/value"), value);
        }
        ASSERT_TRUE(readerDecodesAStream(name));
        EXPECT_FALSE(IniTextReadable(readFile(name)));
    }
}

// A language value that reads like a binary value after a comma or an equals sign is written
// quoted or escaped: the next start reads the file without a word and keeps it.
TEST_F(SafeSave, ALanguageValueThatLooksLikeABinaryValueKeepsTheFile)
{
    TakeStartupNotices();
    int n = 0;
    for (const QString& text : testsupport::textsLikeBinaryValues()) {
        SCOPED_TRACE(text.toStdString());
        // A folder for each text: the settings reader keeps what it read of a file whose name,
        // size and time stay the same.
        const QString folder = path(QString::number(++n));
        LanguageStore(folder).SetLanguage(text);
        LanguageStore next(folder);
        EXPECT_EQ(next.Language(), QStringLiteral("RU")) << "no language of the program";
        EXPECT_TRUE(TakeStartupNotices().isEmpty());
        EXPECT_EQ(QDir(QFileInfo(next.LanguageParamsFileName()).path()).entryList(QDir::Files),
                  QStringList{QStringLiteral("locale.ini")});
        EXPECT_EQ(QSettings(next.LanguageParamsFileName(), QSettings::IniFormat)
                      .value(QStringLiteral("Locale/Lang"))
                      .toString(),
                  text);
    }
}

TEST_F(SafeSave, ADamagedLanguageFileIsSetAsideAndTheLanguageIsRussian)
{
    LanguageStore store(dir.path());
    TakeStartupNotices();
    writeFile(store.LanguageParamsFileName(), "Lang=EN\n" + randomBytes());
    EXPECT_EQ(store.Language(), QStringLiteral("RU"));
    EXPECT_FALSE(QFileInfo::exists(store.LanguageParamsFileName()));
    EXPECT_TRUE(QFileInfo::exists(store.LanguageParamsFileName() + QStringLiteral(".damaged")));
    ASSERT_EQ(TakeStartupNotices().size(), 1);
    store.SetLanguage(QStringLiteral("EN"));
    EXPECT_EQ(LanguageStore(dir.path()).Language(), QStringLiteral("EN"));
    EXPECT_TRUE(TakeStartupNotices().isEmpty());
}

} // namespace
