// The process's C-library number format.
//
// Qt calls setlocale(LC_ALL, "") when its application object is made, so under a
// comma-decimal locale (ru_RU, de_DE) every C library that prints or reads numbers with
// printf/strtod does so with a decimal comma, and a number it writes into a format that
// needs a point (a workbook's XML: "4,42578125") makes the file malformed. The program's own regional formats come from FormatSettings, never from
// the C locale, so the numeric category can stay "C" for the whole run.
//
// Call once on the main thread, right after the Qt application object exists and
// before any other thread starts.
#pragma once

namespace rz47 {

void UseCNumericLocale();

}  // namespace rz47
