// Reading whole files, the recorded language, resource texts and the version text.
#include "common/errors.h"
#include "common/file_utils.h"
#include "common/lang_utils.h"
#include "common/version_info.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <libintl.h>
#include <sys/stat.h>

#include <algorithm>
#include <clocale>
#include <utility>
#include <vector>

namespace {

// Truncate drops any longer old content, and the file is closed when f leaves scope, before the
// caller reads it. An ASSERT in a void helper only returns from writeFile, so the calling test
// goes on.
void writeFile(const QString& path, const QByteArray& content)
{
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(content);
}

TEST(ReadFileData, WholeContentOrAnErrorNamingTheFile)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString empty = dir.filePath("empty.bin");
    writeFile(empty, QByteArray());
    EXPECT_EQ(ReadFileData(empty, 0), QByteArray());

    // Ten bytes holding NUL, CR LF and 0x1A must come back byte for byte. A limit equal to the
    // size is accepted.
    const QByteArray binary("\x00\x01\xFF\r\n\x1A tail", 10);
    const QString data = dir.filePath("data.bin");
    writeFile(data, binary);
    EXPECT_EQ(ReadFileData(data, 10), binary);
    EXPECT_EQ(ReadFileData(data, 1 << 20), binary);

    const QString missing = dir.filePath("missing.bin");
    try {
        ReadFileData(missing, 100);
        ADD_FAILURE() << "a missing file was read";
    } catch (const UserError& e) {
        // The message names the file with native separators and adds the system's reason.
        EXPECT_EQ(e.message(), QStringLiteral("Не удалось открыть файл \"%1\": Нет такого файла или каталога")
                                   .arg(QDir::toNativeSeparators(missing)));
    }
}

// A file longer than the reader takes is refused before it is read, and what is not a regular
// file (a FIFO that would wait for a writer, a device that never ends, a folder) is not opened.
TEST(ReadFileData, LongFilesAndNonRegularFilesAreRefused)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString data = dir.filePath("data.bin");
    writeFile(data, QByteArray(11, 'x'));
    try {
        ReadFileData(data, 10);
        ADD_FAILURE() << "a long file was read";
    } catch (const UserError& e) {
        EXPECT_EQ(e.message(), QStringLiteral("Файл слишком большой: 11 байт, допустимо не более 10"));
    }

    const QString fifo = dir.filePath("fifo");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    // The path through data.bin treats a regular file as a folder, which yields the system's
    // not-a-directory reason.
    const std::pair<QString, QString> cases[] = {
        {fifo, QStringLiteral("Это не обычный файл")},
        {QStringLiteral("/dev/zero"), QStringLiteral("Это не обычный файл")},
        {dir.path(), QStringLiteral("Это каталог")},
        {data + QStringLiteral("/inside"), QStringLiteral("Часть пути не является каталогом")},
    };
    for (const auto& [name, reason] : cases) {
        try {
            ReadFileData(name, 100);
            ADD_FAILURE() << "read: " << name.toStdString();
        } catch (const UserError& e) {
            EXPECT_EQ(e.message(),
                      QStringLiteral("Не удалось открыть файл \"%1\": %2").arg(QDir::toNativeSeparators(name), reason));
        }
    }
}

// Each test gets a fresh temporary folder as the base. The language file sits two folders below
// it, at ZORVAN/Kelvane/locale.ini.
class LanguageStoreTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(dir_.isValid()); }
    QString base() const { return dir_.path(); }
    QString iniPath() const { return base() + QStringLiteral("/ZORVAN/Kelvane/locale.ini"); }
    void writeIni(const QByteArray& content)
    {
        QDir().mkpath(base() + QStringLiteral("/ZORVAN/Kelvane"));
        writeFile(iniPath(), content);
    }

    QTemporaryDir dir_;
};

TEST_F(LanguageStoreTest, FolderIsCreatedUnderTheBase)
{
    // Constructing the store is enough to create the folder; no other call comes before the isDir
    // check.
    LanguageStore store(base());
    const QString path = store.UserZorvanPath();
    EXPECT_EQ(path, base() + QStringLiteral("/ZORVAN/Kelvane"));
    EXPECT_TRUE(QFileInfo(path).isDir());
    EXPECT_EQ(store.LanguageParamsFileName(), iniPath());
}

TEST_F(LanguageStoreTest, MissingBaseIsCreatedToo)
{
    const QString nested = base() + QStringLiteral("/fresh/config");
    LanguageStore store(nested);
    EXPECT_TRUE(QFileInfo(store.UserZorvanPath()).isDir());
}

TEST_F(LanguageStoreTest, ZorvanThatCannotBeMadeStopsTheSecondLevel)
{
    // A plain file where the folder should be.
    writeFile(base() + QStringLiteral("/ZORVAN"), "x");
    // With ZORVAN a plain file, the folder below it cannot be made. Language falls back to RU, and
    // SetLanguage returns without throwing.
    LanguageStore store(base());
    EXPECT_FALSE(QFileInfo(store.UserZorvanPath()).isDir());
    EXPECT_EQ(store.Language(), QStringLiteral("RU"));
    store.SetLanguage(QStringLiteral("EN")); // fails silently
}

TEST_F(LanguageStoreTest, StoredValues)
{
    struct Case {
        const char* content; // null: no file at all
        const char* language;
    };
    // Only the exact value EN changes the answer; any other value, or a missing file, section or
    // key, gives RU. Section and key match in any case, and the first of two such keys wins, so
    // Lang=RU before lang=EN gives RU.
    const Case cases[] = {
        {nullptr, "RU"},
        {"[Locale]\nLang=EN\n", "EN"},
        {"[Locale]\r\nLang=RU\r\n", "RU"},
        {"[Locale]\nLang=en\n", "RU"},
        {"[Locale]\nLang=DE\n", "RU"},
        {"[Locale]\n", "RU"},
        {"[Other]\nLang=EN\n", "RU"},
        {"", "RU"},
        // The section and the key whatever their case, as the Windows reader finds them; the
        // value exactly.
        {"[Locale]\nlang=EN\n", "EN"},
        {"[locale]\nLANG=EN\n", "EN"},
        {"[LOCALE]\r\nLang=EN\r\n", "EN"},
        {"[locale]\nlang=en\n", "RU"},
        {"[Locale]\nLang=RU\nlang=EN\n", "RU"},
    };
    for (const Case& c : cases) {
        // The previous case's file is removed first. A new store is made for each case because a
        // store keeps its first answer.
        QFile::remove(iniPath());
        if (c.content)
            writeIni(c.content);
        LanguageStore store(base());
        EXPECT_EQ(store.Language(), QString::fromLatin1(c.language)) << (c.content ? c.content : "(no file)");
    }
}

TEST_F(LanguageStoreTest, SetLanguageWritesTheFileButKeepsTheFirstAnswer)
{
    LanguageStore store(base());
    EXPECT_EQ(store.Language(), QStringLiteral("RU"));
    // Language was already answered before SetLanguage, and the store keeps that answer even
    // though the file now says EN.
    store.SetLanguage(QStringLiteral("EN"));
    EXPECT_TRUE(QFileInfo::exists(iniPath()));
    EXPECT_EQ(store.Language(), QStringLiteral("RU"));
    // The next run reads what was written.
    LanguageStore nextRun(base());
    EXPECT_EQ(nextRun.Language(), QStringLiteral("EN"));
}

TEST_F(LanguageStoreTest, GlobalFunctionsUseTheProcessStore)
{
    // The global functions share one process-wide store. resetGlobalLanguageStore replaces it with
    // one that reads the file anew, which is when the written EN shows.
    resetGlobalLanguageStore(base());
    EXPECT_EQ(GetUserZorvanPath(), base() + QStringLiteral("/ZORVAN/Kelvane"));
    EXPECT_EQ(GetLanguageParamsFileName(), iniPath());
    EXPECT_EQ(GetLanguage(), QStringLiteral("RU"));
    SetLanguage(QStringLiteral("EN"));
    EXPECT_EQ(GetLanguage(), QStringLiteral("RU"));
    resetGlobalLanguageStore(base());
    EXPECT_EQ(GetLanguage(), QStringLiteral("EN"));
    // Points the process store away from this fixture's base, which is deleted with dir_ when the
    // test ends.
    resetGlobalLanguageStore(base() + QStringLiteral("/unused"));
}

// A catalogue "locale/<language>/LC_MESSAGES/pennextst.mo" beside the program, in the language
// the user's settings ask for, for the time of a test.
class CatalogueBesideTheProgram {
public:
    // The constructor writes the catalogue, then switches LANGUAGE and LC_MESSAGES. The destructor
    // undoes both and removes the folder, so a test sees the catalogue only inside the object's
    // scope.
    CatalogueBesideTheProgram(const char* language, const std::vector<std::pair<QByteArray, QByteArray>>& texts)
        : folder_(ResourceCatalogueFolder() + QStringLiteral("/") + QString::fromLatin1(language))
    {
        QDir().mkpath(folder_ + QStringLiteral("/LC_MESSAGES"));
        writeFile(folder_ + QStringLiteral("/LC_MESSAGES/pennextst.mo"), machineObject(texts));
        previousLanguage_ = qgetenv("LANGUAGE");
        // The returned name is copied into a QByteArray because the next setlocale call may
        // overwrite the string it points to.
        previousLocale_ = ::setlocale(LC_MESSAGES, nullptr);
        qputenv("LANGUAGE", language);
        // Not "C": there the language setting is ignored.
        ::setlocale(LC_MESSAGES, "C.UTF-8");
        forgetTranslations();
    }
    ~CatalogueBesideTheProgram()
    {
        ::setlocale(LC_MESSAGES, previousLocale_.constData());
        // A null saved value is restored as an unset variable rather than as an empty one.
        if (previousLanguage_.isNull())
            qunsetenv("LANGUAGE");
        else
            qputenv("LANGUAGE", previousLanguage_);
        QDir(folder_).removeRecursively();
        forgetTranslations();
    }

private:
    // The lookup keeps the translations it found by locale, not by language: setting the domain
    // again makes it look anew.
    static void forgetTranslations() { ::textdomain(::textdomain(nullptr)); }

    // A gettext catalogue: the header, then the texts sorted by their original.
    static QByteArray machineObject(std::vector<std::pair<QByteArray, QByteArray>> texts)
    {
        // The header is the translation of the empty original, so sorting places it first. gettext
        // finds originals by binary search, so the sorted order must hold.
        texts.emplace_back(QByteArray(), QByteArray("Content-Type: text/plain; charset=UTF-8\n"));
        std::sort(texts.begin(), texts.end());
        const auto n = uint32_t(texts.size());
        // The seven 4-byte header words take 28 bytes, and each table holds n entries of length
        // and offset, 8 bytes each. With one text plus the header, n = 2: originals at 28,
        // translations at 44, strings at 60.
        const uint32_t originals = 28, translations = originals + 8 * n;
        uint32_t data = translations + 8 * n;
        QByteArray out;
        const auto put = [&out](uint32_t v) { out.append(reinterpret_cast<const char*>(&v), 4); };
        // The words are the magic, revision 0, the count, the two table offsets, a hash table size
        // of 0 and its offset. They are in host byte order, which the magic lets a reader detect.
        for (uint32_t v : {0x950412deu, 0u, n, originals, translations, 0u, data})
            put(v);
        QByteArray strings;
        // Pass 0 fills the originals table and pass 1 the translations. Lengths exclude the NUL
        // appended after each string, and offsets point past both tables into the strings.
        for (int pass = 0; pass < 2; ++pass)
            for (const auto& t : texts) {
                const QByteArray& text = pass == 0 ? t.first : t.second;
                put(uint32_t(text.size()));
                put(data + uint32_t(strings.size()));
                strings += text + '\0';
            }
        return out + strings;
    }

    QString folder_;
    QByteArray previousLanguage_;
    QByteArray previousLocale_;
};

TEST(GetRes, ReadsACatalogueBesideTheProgram)
{
    {
        CatalogueBesideTheProgram catalogue("xx", {{"Некорректное значение в поле", "Invalid value in the field"}});
        EXPECT_EQ(GetRes("Некорректное значение в поле"), QStringLiteral("Invalid value in the field"));
        EXPECT_EQ(GetRes("[да]"), QStringLiteral("[да]")) << "a text the catalogue lacks";
        EXPECT_EQ(GetRes(""), QString()) << "never the catalogue's header";
    }
    // After the destructor the catalogue is gone, and the original text comes back.
    EXPECT_EQ(GetRes("[нет]"), QStringLiteral("[нет]"));
}

TEST(GetRes, ReturnsTheRussianText)
{
    // With no catalogue set up by this test, each text comes back as given, and a null pointer
    // gives an empty string, as the empty text does.
    EXPECT_EQ(GetRes("Некорректное значение в поле"), QStringLiteral("Некорректное значение в поле"));
    EXPECT_EQ(GetRes("[да]"), QStringLiteral("[да]"));
    EXPECT_EQ(GetRes(""), QString());
    EXPECT_EQ(GetRes(nullptr), QString());
}

TEST(VersionInfo, FourNumbersSeparatedByPoints)
{
    EXPECT_EQ(FileVersionToStr(TFileVersionInfo{}), QStringLiteral("0.0.0.0"));
    EXPECT_EQ(FileVersionToStr(TFileVersionInfo{1, 20, 300, 65535}), QStringLiteral("1.20.300.65535"));
    EXPECT_EQ(GetModuleVersion(), GetFileVersionInfoStr());
    EXPECT_EQ(GetFileVersionInfoStr(), FileVersionToStr(GetFileVersionInfo()));
    EXPECT_TRUE(GetFileVersionInfoStr().contains(QRegularExpression(QStringLiteral("^\\d+\\.\\d+\\.\\d+\\.\\d+$"))));
}

TEST(VersionInfo, ProgramFile)
{
    // The program file name must match Qt's path of the running test program, be absolute and
    // exist.
    EXPECT_EQ(GetModFileName(), QCoreApplication::applicationFilePath());
    EXPECT_EQ(untVInfo::GetModuleFileName(), GetModFileName());
    EXPECT_TRUE(QFileInfo(GetModFileName()).isAbsolute());
    EXPECT_TRUE(QFileInfo::exists(GetModFileName()));
}

} // namespace
