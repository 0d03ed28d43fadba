/*
 * Builds, as whole strings, the XML parts of an .xlsx package other than the worksheets. The parts
 * refer to each other by number, so the numbering must agree: XlsxContentTypes declares worksheet
 * k at XlsxWorksheetPartName(k), XlsxWorkbook names sheet i + 1 with relationship id "rId" i + 1,
 * and XlsxWorkbookRelationships points that id at "worksheets/sheet" k ".xml", giving the styles
 * the next id after the last sheet. A caller must pass the same sheet count to all three.
 */
#include "output/xlsx_package.h"

#include <algorithm>
#include <string_view>

namespace rz47 {
namespace {

constexpr std::string_view kXmlDeclaration = "<?xml version=\"1.0\" encoding=\"UTF-8\" standalone=\"yes\"?>\n";
constexpr std::string_view kRelationshipsStart =
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">";
constexpr std::string_view kOfficeRelationships = "http://schemas.openxmlformats.org/officeDocument/2006/relationships/";
constexpr std::string_view kSpreadsheetTypes = "application/vnd.openxmlformats-officedocument.spreadsheetml.";

// Ids are "rId" plus the number given; ids must be unique within one relationships part.
std::string Relationship(std::size_t id, std::string_view type, std::string_view target) {
  return "<Relationship Id=\"rId" + std::to_string(id) + "\" Type=\"" + std::string(type) + "\" Target=\"" +
         std::string(target) + "\"/>";
}

std::string Override(std::string_view part, std::string_view type) {
  return "<Override PartName=\"/" + std::string(part) + "\" ContentType=\"" + std::string(type) + "\"/>";
}

// Escapes the four characters that would end or break a double-quoted attribute. Every other byte
// is copied unchanged, so the bytes of UTF-8 sequences (all 0x80 and above) pass through intact;
// the apostrophe stays as is because every attribute here is quoted with double quotes.
std::string AttributeText(std::string_view utf8) {
  std::string out;
  for (char c : utf8) {
    switch (c) {
      case '&': out += "&amp;"; break;
      case '<': out += "&lt;"; break;
      case '>': out += "&gt;"; break;
      case '"': out += "&quot;"; break;
      default: out += c;
    }
  }
  return out;
}

// Formats in UTC, hence the literal "Z"; the result is 20 characters, well inside the buffer.
// gmtime_r is the POSIX form.
std::string W3cDateTime(std::time_t t) {
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &utc);
  return text;
}

}  // namespace

std::string XlsxWorksheetPartName(std::size_t sheetNumber) {
  return "xl/worksheets/sheet" + std::to_string(sheetNumber) + ".xml";
}

// Only the parts named here get an explicit content type; any other .xml part falls back to the
// plain "application/xml" default.
std::string XlsxContentTypes(std::size_t sheetCount) {
  std::string xml(kXmlDeclaration);
  xml += "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
         "<Default Extension=\"rels\" ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
         "<Default Extension=\"xml\" ContentType=\"application/xml\"/>";
  xml += Override("docProps/app.xml", "application/vnd.openxmlformats-officedocument.extended-properties+xml");
  xml += Override("docProps/core.xml", "application/vnd.openxmlformats-package.core-properties+xml");
  xml += Override("xl/styles.xml", std::string(kSpreadsheetTypes) + "styles+xml");
  xml += Override("xl/workbook.xml", std::string(kSpreadsheetTypes) + "sheet.main+xml");
  for (std::size_t k = 1; k <= sheetCount; ++k) {
    xml += Override(XlsxWorksheetPartName(k), std::string(kSpreadsheetTypes) + "worksheet+xml");
  }
  return xml + "</Types>";
}

std::string XlsxPackageRelationships() {
  std::string xml(kXmlDeclaration);
  xml += kRelationshipsStart;
  xml += Relationship(1, std::string(kOfficeRelationships) + "officeDocument", "xl/workbook.xml");
  xml += Relationship(2, "http://schemas.openxmlformats.org/package/2006/relationships/metadata/core-properties",
                      "docProps/core.xml");
  xml += Relationship(3, std::string(kOfficeRelationships) + "extended-properties", "docProps/app.xml");
  return xml + "</Relationships>";
}

// sheetId and r:id share the number i + 1, which must match the ids XlsxWorkbookRelationships
// gives the worksheets.
std::string XlsxWorkbook(const std::vector<std::string>& sheetNames) {
  std::string xml(kXmlDeclaration);
  xml += "<workbook xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\" "
         "xmlns:r=\"http://schemas.openxmlformats.org/officeDocument/2006/relationships\">"
         "<bookViews><workbookView/></bookViews><sheets>";
  for (std::size_t i = 0; i < sheetNames.size(); ++i) {
    const std::string number = std::to_string(i + 1);
    xml += "<sheet name=\"" + AttributeText(sheetNames[i]) + "\" sheetId=\"" + number + "\" r:id=\"rId" + number +
           "\"/>";
  }
  return xml + "</sheets></workbook>";
}

// Worksheet k gets "rId" k, from 1, and the styles take sheetCount + 1, so no id is used twice:
// with 2 sheets the styles are rId3.
std::string XlsxWorkbookRelationships(std::size_t sheetCount) {
  std::string xml(kXmlDeclaration);
  xml += kRelationshipsStart;
  for (std::size_t k = 1; k <= sheetCount; ++k) {
    xml += Relationship(k, std::string(kOfficeRelationships) + "worksheet",
                        "worksheets/sheet" + std::to_string(k) + ".xml");
  }
  xml += Relationship(sheetCount + 1, std::string(kOfficeRelationships) + "styles", "styles.xml");
  return xml + "</Relationships>";
}

std::string XlsxStyles(const std::vector<NumberFormat>& numberFormats) {
  // Our own formats get the ids from 164 on, past those a spreadsheet knows.
  constexpr int kFirstCustomId = 164;
  // One number format id per entry of numberFormats, in the same order, so cell format 1 + k shows
  // format k.
  std::vector<int> ids;
  std::string custom;
  int customCount = 0;
  for (const NumberFormat& format : numberFormats) {
    if (format.builtinId >= 0) {
      ids.push_back(format.builtinId);
      continue;
    }
    // Custom formats are numbered in the order they appear. For example formats {built-in 0,
    // custom "0.0", built-in 14} give ids {0, 164, 14} and one numFmt element with id 164.
    ids.push_back(kFirstCustomId + customCount++);
    custom += "<numFmt numFmtId=\"" + std::to_string(ids.back()) + "\" formatCode=\"";
    // The same four-character escaping as AttributeText, since a format code sits inside a
    // double-quoted attribute.
    for (char c : format.code) {
      switch (c) {
        case '&': custom += "&amp;"; break;
        case '<': custom += "&lt;"; break;
        case '>': custom += "&gt;"; break;
        case '"': custom += "&quot;"; break;
        default: custom.push_back(c);
      }
    }
    custom += "\"/>";
  }
  // A spreadsheet expects the first two fills to be "none" and "gray125".
  std::string xml(kXmlDeclaration);
  xml += "<styleSheet xmlns=\"http://schemas.openxmlformats.org/spreadsheetml/2006/main\">";
  // The numFmts element is left out when every format is built in.
  if (customCount > 0) xml += "<numFmts count=\"" + std::to_string(customCount) + "\">" + custom + "</numFmts>";
  xml += "<fonts count=\"1\"><font><sz val=\"11\"/><name val=\"Calibri\"/><family val=\"2\"/></font></fonts>"
         "<fills count=\"2\"><fill><patternFill patternType=\"none\"/></fill>"
         "<fill><patternFill patternType=\"gray125\"/></fill></fills>"
         "<borders count=\"1\"><border><left/><right/><top/><bottom/><diagonal/></border></borders>"
         "<cellStyleXfs count=\"1\"><xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\"/></cellStyleXfs>"
         "<cellXfs count=\"" + std::to_string(ids.size() + 1) + "\">"
         "<xf numFmtId=\"0\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"/>";
  // Cell format 0 is the plain default; these follow it from index 1. General (id 0) needs no
  // applyNumberFormat, but every one of them is centred.
  for (int id : ids) {
    xml += "<xf numFmtId=\"" + std::to_string(id) + "\" fontId=\"0\" fillId=\"0\" borderId=\"0\" xfId=\"0\"" +
           (id != 0 ? " applyNumberFormat=\"1\"" : "") +
           " applyAlignment=\"1\"><alignment horizontal=\"center\"/></xf>";
  }
  xml += "</cellXfs>"
         "<cellStyles count=\"1\"><cellStyle name=\"Normal\" xfId=\"0\" builtinId=\"0\"/></cellStyles>"
         "</styleSheet>";
  return xml;
}

std::string XlsxCoreProperties(std::time_t created) {
  // Created and modified carry the same moment.
  const std::string when = W3cDateTime(created);
  std::string xml(kXmlDeclaration);
  xml += "<cp:coreProperties xmlns:cp=\"http://schemas.openxmlformats.org/package/2006/metadata/core-properties\" "
         "xmlns:dc=\"http://purl.org/dc/elements/1.1/\" xmlns:dcterms=\"http://purl.org/dc/terms/\" "
         "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\">"
         "<dcterms:created xsi:type=\"dcterms:W3CDTF\">" + when + "</dcterms:created>"
         "<dcterms:modified xsi:type=\"dcterms:W3CDTF\">" + when + "</dcterms:modified>"
         "</cp:coreProperties>";
  return xml;
}

std::string XlsxAppProperties() {
  std::string xml(kXmlDeclaration);
  xml += "<Properties xmlns=\"http://schemas.openxmlformats.org/officeDocument/2006/extended-properties\">"
         "<Application>rz47</Application></Properties>";
  return xml;
}

bool IsValidSheetName(const std::string& utf8) {
  constexpr std::size_t kMaxCharacters = 31;
  // Counts characters rather than bytes: every byte that is not a UTF-8 continuation byte
  // (10xxxxxx) starts one. "Лист" is 8 bytes but 4 characters.
  const auto characters = static_cast<std::size_t>(
      std::count_if(utf8.begin(), utf8.end(), [](char c) { return (static_cast<unsigned char>(c) & 0xC0) != 0x80; }));
  // The zero check must come first: front() and back() below are undefined on an empty string.
  if (characters == 0 || characters > kMaxCharacters) return false;
  if (utf8.front() == '\'' || utf8.back() == '\'') return false;
  return utf8.find_first_of(":\\/?*[]") == std::string::npos;
}

}  // namespace rz47
