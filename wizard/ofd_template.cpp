/*
 * Reads and writes operator templates as XML and lists the template files in a folder. The size
 * limit is checked before parsing. A document type declaration is refused, and the root element
 * decides whether the document is a template at all. Each child of the root is matched by name to
 * a field slot, and any other child is read and dropped. LoadOFDTemplate adds the native file path
 * to parse errors, and ListTemplateFiles moves one marked file to the front of the list.
 */
#include "wizard/ofd_template.h"

#include "common/errors.h"
#include "common/file_utils.h"
#include "platform/special_folders.h"

#include <QDir>
#include <QXmlStreamReader>
#include <QXmlStreamWriter>

namespace wizard {

namespace {

UserError templateError(const QString& text) { return UserError(QStringLiteral("Ошибка в шаблоне: %1").arg(text)); }

UserError tooLarge() { return templateError(QStringLiteral("файл больше %1 байт").arg(kMaxTemplateSize)); }

// Returns -1 for any name outside kTemplateFields, so unknown elements are read past but never
// stored.
int fieldIndex(QStringView name)
{
    for (size_t i = 0; i < kTemplateFields.size(); ++i)
        if (name == QLatin1String(kTemplateFields[i]))
            return int(i);
    return -1;
}

} // namespace

std::optional<OFDTemplate> ParseOFDTemplate(const QByteArray& data)
{
    if (data.size() > kMaxTemplateSize)
        throw tooLarge();
    QXmlStreamReader xml(data);
    OFDTemplate fields;
    std::array<bool, kTemplateFields.size()> seen{};
    bool rootFound = false;
    bool isTemplate = false;
    while (!xml.atEnd()) {
        const QXmlStreamReader::TokenType token = xml.readNext();
        // The first document type declaration fails the whole parse, with its line number.
        if (token == QXmlStreamReader::DTD)
            throw templateError(
                QStringLiteral("объявление типа документа не допускается (строка %1)").arg(xml.lineNumber()));
        if (token != QXmlStreamReader::StartElement)
            continue;
        if (!rootFound) {
            rootFound = true;
            isTemplate = xml.qualifiedName() == QLatin1String("OFDParams");
            // A root of another name is skipped as a whole; the loop then runs to the end, so
            // malformed XML still raises an error and is not simply answered with nullopt.
            if (!isTemplate)
                xml.skipCurrentElement();
            continue;
        }
        // A child of the root: the first element of a name gives its field.
        const int index = fieldIndex(xml.qualifiedName());
        // This reads the whole child, including any nested elements, so the next StartElement is
        // always another child of the root.
        const QString text = xml.readElementText(QXmlStreamReader::IncludeChildElements);
        // If a name appears twice, the first one wins, and text read while the reader is in error
        // is not stored.
        if (index >= 0 && !seen[size_t(index)] && !xml.hasError()) {
            seen[size_t(index)] = true;
            fields[size_t(index)] = text;
        }
    }
    if (xml.hasError())
        throw templateError(QStringLiteral("%1 (строка %2, столбец %3)")
                                .arg(xml.errorString())
                                .arg(xml.lineNumber())
                                .arg(xml.columnNumber()));
    if (!isTemplate)
        return std::nullopt;
    return fields;
}

QByteArray FormatOFDTemplate(const OFDTemplate& fields)
{
    QByteArray data;
    QXmlStreamWriter xml(&data);
    xml.setAutoFormatting(true);
    xml.writeStartDocument(QStringLiteral("1.0"));
    xml.writeStartElement(QStringLiteral("OFDParams"));
    for (size_t i = 0; i < kTemplateFields.size(); ++i) {
        xml.writeStartElement(QString::fromLatin1(kTemplateFields[i]));
        // A carriage return written as it is would come back as a line feed.
        const QStringList parts = fields[i].split(QLatin1Char('\r'));
        // For example, "a\rb" is written as "a", then the reference "&#13;", then "b".
        for (qsizetype k = 0; k < parts.size(); ++k) {
            if (k > 0)
                xml.writeEntityReference(QStringLiteral("#13"));
            xml.writeCharacters(parts[k]);
        }
        xml.writeEndElement();
    }
    xml.writeEndElement();
    xml.writeEndDocument();
    return data;
}

std::optional<OFDTemplate> LoadOFDTemplate(const QString& fileName)
{
    const QByteArray data = ReadFileData(fileName, kMaxTemplateSize);
    try {
        // Only parse errors get the path prefix here; errors from ReadFileData are raised outside
        // this try.
        return ParseOFDTemplate(data);
    } catch (const UserError& e) {
        throw UserError(QDir::toNativeSeparators(fileName) + QStringLiteral(": ") + e.message());
    }
}

void SaveOFDTemplate(const QString& fileName, const OFDTemplate& fields)
{
    SaveFileData(fileName, FormatOFDTemplate(fields));
}

QString TemplateFolder() { return SpecialFolders::GetCommonTestFolder() + QStringLiteral("/Ostrela/Templates/"); }

QStringList ListTemplateFiles(const QString& folder)
{
    QStringList files;
    const QDir dir(folder);
    for (const QFileInfo& f : dir.entryInfoList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name))
        files << f.absoluteFilePath();
    static const QString marker = QStringLiteral("ЯРУС (ОФД-Я)");
    // The loop walks down from the end and stops at index 1, so the match with the greatest name
    // moves to the front. For example, [a, M1, M2] becomes [M2, a, M1]. A match already at index 0
    // stays where it is.
    for (qsizetype i = files.size() - 1; i > 0; --i) {
        if (files[i].contains(marker)) {
            files.move(i, 0);
            break;
        }
    }
    return files;
}

} // namespace wizard
