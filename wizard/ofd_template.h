#pragma once
// Operator templates: the operator page's nine fields kept as an XML file (root "OFDParams",
// one child element per field) in the folder "Ostrela/Templates" of the common test folder.

#include <QByteArray>
#include <QString>
#include <QStringList>

#include <array>
#include <optional>

namespace wizard {

// The element names, in the order the writer puts them.
inline constexpr std::array<const char*, 9> kTemplateFields = {
    "OFDServer", "OFDPort", "OFDName", "OFDUrl", "INNOFD", "TaxOfficeURL", "ServerKM", "PortKM", "SenderEmail"};

// The fields' texts in the order of kTemplateFields.
using OFDTemplate = std::array<QString, kTemplateFields.size()>;

// Templates are read up to this size.
inline constexpr qsizetype kMaxTemplateSize = 1024 * 1024;

// The fields of a template document; an element that is absent reads as empty, and a document
// whose root is not "OFDParams" gives nothing. A document that is not well-formed XML, holds a
// document type declaration or is larger than kMaxTemplateSize raises UserError.
std::optional<OFDTemplate> ParseOFDTemplate(const QByteArray& data);
// The document: declaration version "1.0", encoding "UTF-8", the elements one per line.
QByteArray FormatOFDTemplate(const OFDTemplate& fields);

// The same on files; errors name the file.
std::optional<OFDTemplate> LoadOFDTemplate(const QString& fileName);
void SaveOFDTemplate(const QString& fileName, const OFDTemplate& fields);

// The template folder ("Ostrela/Templates" in the common test folder; not created) with a
// trailing "/".
QString TemplateFolder();
// The "*.xml" files of a folder (not its sub-folders) by name; the last one whose path contains
// "ЯРУС (ОФД-Я)" comes first. A missing folder has none.
QStringList ListTemplateFiles(const QString& folder);

} // namespace wizard
