// Captions with a keyboard mnemonic ("&" before the letter Alt+letter picks) and the
// words they show. A caption may carry the text of a key after a TAB, which menus
// show in their key column; the mnemonic always lies in the words before it.
// "&&" stands for a literal "&" and is no mnemonic.
#pragma once

#include <QChar>
#include <QString>

namespace rz47 {

// `caption` with its mnemonic on `letter` in its words: preferably where a word starts
// with it in the case given ("Save &As...", "Прочитанные &архивы"), else its first
// occurrence in that case, else in the other case. Any mnemonic it had is removed
// first; unchanged but for that removal when the words do not hold the letter.
QString WithMnemonic(const QString& caption, QChar letter);
// The mnemonic's letter in upper case, or a null QChar when the caption has none.
QChar MnemonicLetter(const QString& caption);
// The words a caption shows: without the mnemonic's marker and without the key text
// after a TAB.
QString VisibleWords(const QString& caption);
// The caption's words followed by a TAB and the key's text, for the key column.
QString WithKeyText(const QString& caption, const QString& keyText);

}  // namespace rz47
