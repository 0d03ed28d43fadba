// FormatSettings read from the environment's locale (QLocale::system(), which follows
// LC_ALL / LC_TIME / LC_NUMERIC / LANG and needs no installed glibc locale).
#pragma once

#include <QLocale>

#include "platform/format_settings.h"

namespace rz47 {

FormatSettings SystemFormatSettings();
// The same for any locale (tests compare locales side by side).
FormatSettings FormatSettingsForLocale(const QLocale& locale);

// Reads the system settings and makes them current; call once at start.
void InstallSystemFormatSettings();

}  // namespace rz47
