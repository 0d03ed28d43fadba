#include "platform/qt/mnemonic_text.h"

namespace rz47 {
namespace {

// The caption's words (before any TAB) and the key part (the TAB and after).
struct CaptionParts {
  QString words;
  QString key;
};

CaptionParts Split(const QString& caption) {
  const qsizetype tab = caption.indexOf(QLatin1Char('\t'));
  if (tab < 0) return {caption, QString()};
  return {caption.left(tab), caption.mid(tab)};
}

// Drops single markers and turns "&&" into "&".
QString WithoutMarkers(const QString& words) {
  QString plain;
  plain.reserve(words.size());
  for (qsizetype i = 0; i < words.size(); ++i) {
    if (words[i] == QLatin1Char('&') && i + 1 < words.size()) ++i;
    plain += words[i];
  }
  return plain;
}

}  // namespace

QString WithMnemonic(const QString& caption, QChar letter) {
  const CaptionParts parts = Split(caption);
  const QString plain = WithoutMarkers(parts.words);
  QString marked;
  bool placed = false;
  for (const QChar c : plain) {
    if (!placed && c.toUpper() == letter.toUpper() && c.isLetterOrNumber()) {
      marked += QLatin1Char('&');
      placed = true;
    }
    marked += c;
    if (c == QLatin1Char('&')) marked += QLatin1Char('&');
  }
  return marked + parts.key;
}

QChar MnemonicLetter(const QString& caption) {
  const QString words = Split(caption).words;
  for (qsizetype i = 0; i + 1 < words.size(); ++i) {
    if (words[i] != QLatin1Char('&')) continue;
    if (words[i + 1] != QLatin1Char('&')) return words[i + 1].toUpper();
    ++i;
  }
  return QChar();
}

QString VisibleWords(const QString& caption) { return WithoutMarkers(Split(caption).words); }

QString WithKeyText(const QString& caption, const QString& keyText) {
  return Split(caption).words + QLatin1Char('\t') + keyText;
}

}  // namespace rz47
