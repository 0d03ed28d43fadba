// Handing a help file, a web address or a mail target to the desktop's default
// handler. Tests replace the opener to see what would be opened.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace rz47 {

using UrlOpener = std::function<void(const QUrl&)>;

// Installs an opener (empty restores the desktop's) and returns the previous one.
UrlOpener SetUrlOpener(UrlOpener opener);
void OpenUrl(const QUrl& url);

// Opens a help file by bare name (looked up in the working folder, then beside the
// program); where there is none, the user guide in language `lang` (0 Russian,
// 1 English) in the user's browser. Nothing found is not reported.
void OpenHelpFile(const QString& bareName, int lang);

// The installed user guide in language `lang`, or the empty text when it is missing.
QString UserGuidePath(int lang);

}  // namespace rz47
