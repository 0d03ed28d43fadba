/*
 * Builds the program's version information once, as a map from resource paths to values queried by
 * exact path, and hands out the build date compiled into the program.
 */
#include "app/version_info.h"

#include <cstdio>

#include "platform/cp1251.h"

namespace rz47 {

std::optional<std::string> VersionResource::Query(std::string_view path) const {
  auto it = values.find(path);
  if (it == values.end()) return std::nullopt;
  return it->second;
}

std::string TranslationKey(unsigned language, unsigned codePage) {
  char buf[16];
  // Each part is cut to 16 bits, so neither can spill into the other: language 0x0419 and code
  // page 0x04E3 give 0x041904E3, written "041904E3".
  std::snprintf(buf, sizeof buf, "%08X", ((language & 0xFFFFu) << 16) | (codePage & 0xFFFFu));
  return buf;
}

const VersionResource& ProgramVersionResource() {
  // A function-local static made on the first call, so later calls return the same object.
  static const VersionResource resource = [] {
    VersionResource r;
    constexpr unsigned kRussian = 0x0419, kWindows1251 = 0x04E3;
    // Four bytes, each word low byte first: the language, then the code page.
    r.values["\\VarFileInfo\\Translation"] = std::string{
        static_cast<char>(kRussian & 0xFF), static_cast<char>(kRussian >> 8),
        static_cast<char>(kWindows1251 & 0xFF), static_cast<char>(kWindows1251 >> 8)};
    const std::string base = "\\StringFileInfo\\" + TranslationKey(kRussian, kWindows1251) + "\\";
    r.values[base + "FileVersion"] = RZ47_FILE_VERSION;
    r.values[base + "LegalCopyright"] = Utf8ToCp1251("© 2014-2026 RZ-4.7 team");
    r.values[base + "ProductName"] = Utf8ToCp1251("РЗ-4.7");
    return r;
  }();
  return resource;
}

// The date of the sources, not of the compilation: two builds of one commit are alike.
std::string_view ProgramBuildDate() { return RZ47_BUILD_DATE; }

}  // namespace rz47
