// Text pairs of the export and the report (UTF-8 source, Windows-1251 through Text(pair, lang)),
// shared by the main window and rz47cli.
#pragma once

#include "platform/text_pair.h"

namespace rz47::output_texts {

// The workbook's sheet title and the report's heading; the archive's name follows.
inline constexpr TextPair kArchiveTitle{"Архив измерений ", "Archive of measurements "};
inline constexpr TextPair kExportError{"Экспорт данных - Ошибка !!!", "Export of the data - Error !!!"};

}  // namespace rz47::output_texts
