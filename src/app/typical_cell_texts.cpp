#include "app/typical_cell_texts.h"

#include "device/materials.h"
#include "platform/format_settings.h"
#include "platform/qt/qt_text.h"
#include "table/columns.h"

namespace rz47 {

std::vector<QStringList> MeasurementTypicalTexts(const MaterialNameTable& materialNames) {
  std::vector<QStringList> texts(kStandardColCount);
  // Two-digit days and months, and a year the century window still writes short.
  texts[1] << ToQString(FormatTimeHms({23, 59, 59}));
  texts[2] << ToQString(FormatDate({2088, 12, 28}));
  for (const auto& names : materialNames) {
    for (const std::string& name : names) texts[5] << ToQString(name);
  }
  texts[6] << ToQString(FormatFixed2(9999.99));
  texts[7] << QStringLiteral("65535");
  return texts;
}

}  // namespace rz47
