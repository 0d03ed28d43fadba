// Handing a help file, a web address or a mail target to the desktop's default
// handler. Tests replace the opener to see what would be opened, and to play a
// desktop that has no handler. GUI thread.
#pragma once

#include <QString>
#include <QUrl>
#include <functional>

namespace rz47 {

// Returns whether a handler took the address.
using UrlOpener = std::function<bool(const QUrl&)>;

// Installs an opener (empty restores the desktop's) and returns the previous one.
UrlOpener SetUrlOpener(UrlOpener opener);
bool OpenUrl(const QUrl& url);

// Opens a help file by bare name (looked up in the working folder, then beside the
// program); where there is none, the user guide in language `lang` (0 Russian,
// 1 English) in the user's browser. False when nothing was found or the desktop has
// no handler for it.
bool OpenHelpFile(const QString& bareName, int lang);

// The installed user guide in language `lang`, or the empty text when it is missing.
QString UserGuidePath(int lang);

}  // namespace rz47
