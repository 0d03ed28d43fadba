/*
 * Builds FormatSettings from a QLocale's short date format, long time format and decimal
 * separator, and makes the system locale's current.
 */
#include "platform/qt/system_format_settings.h"

#include <QLocale>

namespace rz47 {

FormatSettings SystemFormatSettings() { return FormatSettingsForLocale(QLocale::system()); }

FormatSettings FormatSettingsForLocale(const QLocale& locale) {
  QChar decimal = locale.decimalPoint().isEmpty() ? QChar('.') : locale.decimalPoint().at(0);
  // A separator outside ASCII cannot be stored as one char, so it falls back to '.', as an empty
  // decimalPoint does.
  char decimalSeparator = decimal.unicode() < 0x80 ? static_cast<char>(decimal.unicode()) : '.';
  return MakeFormatSettings(locale.dateFormat(QLocale::ShortFormat).toStdString(), decimalSeparator,
                            locale.timeFormat(QLocale::LongFormat).toStdString());
}

void InstallSystemFormatSettings() { SetFormatSettings(SystemFormatSettings()); }

}  // namespace rz47
