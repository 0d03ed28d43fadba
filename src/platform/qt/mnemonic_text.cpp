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
  // Where the letter shows best: at the start of a word in the case asked for, then
  // anywhere in that case, then at a word's start or anywhere in the other case.
  const auto startsWord = [&plain](qsizetype i) { return i == 0 || !plain[i - 1].isLetterOrNumber(); };
  qsizetype at = -1;
  const struct {
    bool sameCase;
    bool wordStart;
  } tiers[] = {{true, true}, {true, false}, {false, true}, {false, false}};
  for (const auto& tier : tiers) {
    for (qsizetype i = 0; i < plain.size() && at < 0; ++i) {
      const bool matches = tier.sameCase ? plain[i] == letter : plain[i].toUpper() == letter.toUpper();
      if (matches && plain[i].isLetterOrNumber() && (!tier.wordStart || startsWord(i))) at = i;
    }
    if (at >= 0) break;
  }
  QString marked;
  for (qsizetype i = 0; i < plain.size(); ++i) {
    if (i == at) marked += QLatin1Char('&');
    marked += plain[i];
    if (plain[i] == QLatin1Char('&')) marked += QLatin1Char('&');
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
