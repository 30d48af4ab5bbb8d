// Operator templates: the XML reader and writer, and the listing of the template folder.
#include "common/errors.h"
#include "wizard/ofd_template.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace wizard;

namespace {

// Values with quotes, ampersands, angle brackets, a CR/LF and a tab, and leading and trailing
// blanks, so the round trip checks escaping and kept whitespace.
OFDTemplate sample()
{
    return {QStringLiteral("ofd.example"),       QStringLiteral("7777"),
            QStringLiteral("ООО \"ОФД & Ко\""),  QStringLiteral("https://ofd.example/?a=1&b=<2>\r\n\tx"),
            QStringLiteral("7709364346"),        QStringLiteral("www.nalog.gov.ru"),
            QStringLiteral("km.example"),        QStringLiteral("7790"),
            QStringLiteral("  shop@example.ru ")};
}

// Prepends the XML declaration the writer emits; one case below parses without it.
QByteArray document(const QByteArray& body) { return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n" + body; }

TEST(OFDTemplate, SavedAndReadBack)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath(QStringLiteral("t.xml"));
    SaveOFDTemplate(path, sample());
    const std::optional<OFDTemplate> read = LoadOFDTemplate(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(*read, sample()) << "escaped characters, line ends and blanks survive";

    // The layout: the declaration, the root, one element per line.
    OFDTemplate plain;
    // Plain values keep each element on one line; sample()'s URL holds a line break that would
    // shift the lines checked below.
    plain.fill(QStringLiteral("v"));
    SaveOFDTemplate(path, plain);
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QList<QByteArray> lines = f.readAll().split('\n');
    ASSERT_GE(lines.size(), 12);
    EXPECT_EQ(lines[0], "<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
    EXPECT_EQ(lines[1], "<OFDParams>");
    // One element per line, in the fields' order.
    for (size_t i = 0; i < kTemplateFields.size(); ++i)
        EXPECT_TRUE(lines[qsizetype(i) + 2].trimmed().startsWith("<" + QByteArray(kTemplateFields[i]) + ">")) << i;
    EXPECT_EQ(lines[11], "</OFDParams>");
}

// error: the parse must throw UserError; found: a template must be returned; field: index into the
// template, e.g. 6 is ServerKM.
struct ParseCase {
    const char* name;
    QByteArray data;
    bool error;
    bool found;
    int field = -1; // a field checked on success
    const char* value = "";
};

TEST(OFDTemplate, ReaderCases)
{
    // A wrong root gives no template without an error, while any DOCTYPE, external or internal,
    // and text above kMaxTemplateSize are refused; in "complete", index 6 reads "k" and index 7
    // (PortKM) would read "2".
    const ParseCase cases[] = {
        {"complete",
         document("<OFDParams><OFDServer>s</OFDServer><OFDPort>1</OFDPort><OFDName>n</OFDName><OFDUrl>u</OFDUrl>"
                  "<INNOFD>i</INNOFD><TaxOfficeURL>t</TaxOfficeURL><ServerKM>k</ServerKM><PortKM>2</PortKM>"
                  "<SenderEmail>e</SenderEmail></OFDParams>"),
         false, true, 6, "k"},
        {"a missing element reads empty", document("<OFDParams><OFDServer>s</OFDServer></OFDParams>"), false, true, 6,
         ""},
        {"order and indentation do not matter",
         document("<OFDParams>\n\t\t<PortKM>9</PortKM>\n<OFDServer>\n s</OFDServer></OFDParams>"), false, true, 7, "9"},
        {"the first element of a name counts",
         document("<OFDParams><OFDName>first</OFDName><OFDName>second</OFDName></OFDParams>"), false, true, 2, "first"},
        {"other elements are ignored", document("<OFDParams><Other>x</Other><INNOFD>7</INNOFD></OFDParams>"), false,
         true, 4, "7"},
        {"comments and CDATA", document("<!-- c --><OFDParams><OFDUrl><![CDATA[a<b]]></OFDUrl></OFDParams>"), false,
         true, 3, "a<b"},
        {"no declaration", "<OFDParams><OFDPort>5</OFDPort></OFDParams>", false, true, 1, "5"},
        {"wrong root changes nothing", document("<Params><OFDServer>s</OFDServer></Params>"), false, false},
        {"an empty root element", document("<OFDParams/>"), false, true, 0, ""},
        {"malformed: unclosed", document("<OFDParams><OFDServer>s</OFDParams>"), true, false},
        {"malformed: two roots", document("<OFDParams/><OFDParams/>"), true, false},
        {"malformed: text after the end", document("<OFDParams/>junk"), true, false},
        {"malformed: empty file", "", true, false},
        {"malformed: an undeclared entity", document("<OFDParams><OFDName>&foo;</OFDName></OFDParams>"), true, false},
        {"a document type declaration is refused",
         document("<!DOCTYPE OFDParams [<!ENTITY x \"xxxxxxxx\">]><OFDParams><OFDName>&x;</OFDName></OFDParams>"), true,
         false},
        {"an external entity is refused", document("<!DOCTYPE OFDParams SYSTEM \"file:///etc/passwd\"><OFDParams/>"),
         true, false},
        {"larger than 1 MiB",
         document("<OFDParams><OFDName>" + QByteArray(kMaxTemplateSize, 'a') + "</OFDName></OFDParams>"), true, false},
    };
    for (const ParseCase& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.error) {
            EXPECT_THROW(ParseOFDTemplate(c.data), UserError);
            continue;
        }
        std::optional<OFDTemplate> t;
        ASSERT_NO_THROW(t = ParseOFDTemplate(c.data));
        ASSERT_EQ(t.has_value(), c.found);
        // Only cases naming a field check a value; a template is compared by index in field order.
        if (c.found && c.field >= 0) {
            EXPECT_EQ((*t)[size_t(c.field)], QString::fromUtf8(c.value));
        }
    }
}

// A malformed file's error must name the file; a missing file also throws UserError.
TEST(OFDTemplate, ErrorsNameTheFile)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("bad.xml"));
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("<OFDParams>");
    f.close();
    try {
        LoadOFDTemplate(path);
        ADD_FAILURE() << "no error";
    } catch (const UserError& e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("bad.xml"))) << e.message().toStdString();
    }
    EXPECT_THROW(LoadOFDTemplate(dir.filePath(QStringLiteral("missing.xml"))), UserError);
}

// Only *.xml files count, the extension in any case, and folders are left out; the file with "ЯРУС
// (ОФД-Я)" must come first ahead of "Альфа", the rest in name order, and a missing folder gives an
// empty list.
TEST(OFDTemplate, ListingPutsTheMarkedFileFirst)
{
    QTemporaryDir dir;
    auto touch = [&](const QString& name) {
        QFile f(dir.filePath(name));
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
    };
    touch(QStringLiteral("Альфа.xml"));
    touch(QStringLiteral("Бета ЯРУС (ОФД-Я).xml"));
    touch(QStringLiteral("Гамма.XML"));
    touch(QStringLiteral("notes.txt"));
    QDir(dir.path()).mkdir(QStringLiteral("sub.xml"));
    const QStringList files = ListTemplateFiles(dir.path());
    ASSERT_EQ(files.size(), 3) << "only *.xml files, not folders";
    EXPECT_TRUE(files[0].endsWith(QStringLiteral("Бета ЯРУС (ОФД-Я).xml")));
    EXPECT_TRUE(files[1].endsWith(QStringLiteral("Альфа.xml")));
    EXPECT_TRUE(files[2].endsWith(QStringLiteral("Гамма.XML")));
    EXPECT_TRUE(ListTemplateFiles(dir.filePath(QStringLiteral("missing"))).isEmpty());
}

} // namespace
