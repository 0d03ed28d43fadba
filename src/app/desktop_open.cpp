/*
 * Routes every address through one replaceable opener held in a function-local static: an
 * installed opener decides alone, otherwise QDesktopServices does. Help lookup tries the named
 * file in the working folder, then beside the program. Only when neither exists does it fall back
 * to the HTML guide, found relative to the program's folder.
 */
#include "app/desktop_open.h"

#include <QCoreApplication>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>

namespace rz47 {
namespace {

UrlOpener& Opener() {
  static UrlOpener opener;
  return opener;
}

}  // namespace

UrlOpener SetUrlOpener(UrlOpener opener) { return std::exchange(Opener(), std::move(opener)); }

bool OpenUrl(const QUrl& url) {
  if (Opener()) return Opener()(url);
  return QDesktopServices::openUrl(url);
}

QString UserGuidePath(int lang) {
  // Any lang other than 0 picks the English guide.
  const QString name = lang == 0 ? QStringLiteral("guide-ru.html") : QStringLiteral("guide-en.html");
  // Installed: <prefix>/bin beside <prefix>/share; the build tree keeps the same
  // share folder at its top, two levels above the programs and the tests.
  const QDir programDir(QCoreApplication::applicationDirPath());
  for (const QString& folder : {QStringLiteral("../share/rz47/help"), QStringLiteral("../../share/rz47/help")}) {
    const QFileInfo file(QDir(programDir.filePath(folder)), name);
    if (file.isFile()) return file.canonicalFilePath();
  }
  return {};
}

bool OpenHelpFile(const QString& bareName, int lang) {
  for (const QString& folder : {QDir::currentPath(), QCoreApplication::applicationDirPath()}) {
    QFileInfo file(QDir(folder), bareName);
    // A file that exists but that no handler takes gives false here; the guide is not tried then.
    if (file.exists()) return OpenUrl(QUrl::fromLocalFile(file.absoluteFilePath()));
  }
  const QString guide = UserGuidePath(lang);
  return !guide.isEmpty() && OpenUrl(QUrl::fromLocalFile(guide));
}

}  // namespace rz47
