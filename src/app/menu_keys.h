// The keys of the main window's menus: the platform's standard shortcuts on the file
// commands, the keys the window already answers shown beside their items, F10 to
// reach the menu bar, and a mnemonic (Alt+letter) on every menu title and item, unique
// within its menu in each language. GUI thread.
#pragma once

#include <QString>

class QMenu;
class QMenuBar;

namespace rz47 {

class MainWindow;

// Gives the window's commands their standard keys; called once, after the menus
// are made.
void AddMenuShortcuts(MainWindow& form);
// Puts the mnemonics of language `lang` on the captions just written; an item the
// table below does not name gets the first free letter of its words.
void ApplyMenuMnemonics(MainWindow& form, int lang);
// The mnemonics of the menu bar's titles (`bar`) or of one menu's items.
void ApplyMnemonics(QMenuBar* bar, int lang);
void ApplyMnemonics(QMenu* menu, int lang);

}  // namespace rz47
