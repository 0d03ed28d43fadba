#include "app/menu_keys.h"

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSet>
#include <span>

#include "app/main_window.h"
#include "platform/qt/mnemonic_text.h"

namespace rz47 {
namespace {

// The mnemonic letter of a menu title or item, by its object name, in Russian and in
// English. Letters are chosen unique within each menu; captions that share a first
// letter take a later one ("Со&хранить" beside "&Создать"), at a word's start where
// one has it ("Сохранить &как...").
struct MenuMnemonic {
  const char* item;
  const char* russian;  // UTF-8, one letter
  const char* english;
};

constexpr MenuMnemonic kMenuMnemonics[] = {
    // The menu bar.
    {"File", "Ф", "F"},
    {"Edit", "П", "E"},
    {"languageMenu", "L", "L"},
    {"Help", "о", "H"},
    // File.
    {"New", "С", "N"},
    {"Open", "О", "O"},
    {"PreviousReads", "а", "v"},
    {"reviewBeforeAddingAction", "д", "R"},
    {"readAllAgainAction", "з", "g"},
    {"saveSessionDumpAction", "б", "d"},
    {"Save", "х", "S"},
    {"SaveAs", "к", "A"},
    {"exportAction", "Э", "E"},
    {"statisticsSheetAction", "Л", "t"},
    {"Print", "П", "P"},
    {"Exit", "В", "x"},
    // Edit.
    {"copyTableAction", "т", "t"},
    {"copySelectionAction", "в", "C"},
    {"ScreenShot", "С", "S"},
    {"Statistics", "е", "e"},
    // Language (the same captions in both languages).
    {"Lang0", "р", "р"},
    {"Lang1", "e", "e"},
    // Help.
    {"Contents", "С", "I"},
    {"About", "О", "A"},
    // The table's popup menu.
    {"Delete", "У", "D"},
};

QChar ChosenLetter(const QString& item, int lang) {
  for (const MenuMnemonic& m : kMenuMnemonics) {
    if (item != QLatin1String(m.item)) continue;
    return QString::fromUtf8(lang == 0 ? m.russian : m.english).front();
  }
  return QChar();
}

// Marks each caption with its chosen letter, or, where it has none or that letter is
// taken already, with the first letter of its words still free.
template <typename Caption, typename SetCaption>
void MarkCaptions(std::span<QAction* const> actions, int lang, Caption caption, SetCaption setCaption) {
  QSet<QChar> taken;
  std::vector<QAction*> unplaced;
  for (QAction* action : actions) {
    if (action->isSeparator()) continue;
    const QString text = caption(action);
    const QChar letter = ChosenLetter(action->objectName(), lang);
    const QString marked = letter.isNull() ? text : WithMnemonic(text, letter);
    const QChar placed = MnemonicLetter(marked);
    if (placed.isNull() || taken.contains(placed)) {
      unplaced.push_back(action);
      continue;
    }
    taken.insert(placed);
    setCaption(action, marked);
  }
  for (QAction* action : unplaced) {
    const QString words = VisibleWords(caption(action));
    for (const QChar c : words) {
      if (!c.isLetterOrNumber() || taken.contains(c.toUpper())) continue;
      taken.insert(c.toUpper());
      setCaption(action, WithMnemonic(caption(action), c));
      break;
    }
  }
}

// The standard key where the platform defines one, else the common one.
QKeySequence StandardKey(QKeySequence::StandardKey key, QKeyCombination fallback) {
  const QList<QKeySequence> bindings = QKeySequence::keyBindings(key);
  return bindings.isEmpty() ? QKeySequence(fallback) : bindings.front();
}

}  // namespace

void ApplyMnemonics(QMenuBar* bar, int lang) {
  const QList<QAction*> actions = bar->actions();
  MarkCaptions(
      actions, lang, [](QAction* a) { return a->menu()->title(); },
      [](QAction* a, const QString& text) { a->menu()->setTitle(text); });
}

void ApplyMnemonics(QMenu* menu, int lang) {
  const QList<QAction*> actions = menu->actions();
  MarkCaptions(
      actions, lang, [](QAction* a) { return a->text(); }, [](QAction* a, const QString& text) { a->setText(text); });
}

void AddMenuShortcuts(MainWindow& form) {
  const struct {
    QAction* action;
    QKeySequence::StandardKey key;
    QKeyCombination fallback;
  } standard[] = {
      {form.New, QKeySequence::New, Qt::CTRL | Qt::Key_N},
      {form.Open, QKeySequence::Open, Qt::CTRL | Qt::Key_O},
      {form.Save, QKeySequence::Save, Qt::CTRL | Qt::Key_S},
      {form.SaveAs, QKeySequence::SaveAs, Qt::CTRL | Qt::SHIFT | Qt::Key_S},
      {form.Print, QKeySequence::Print, Qt::CTRL | Qt::Key_P},
      {form.Exit, QKeySequence::Quit, Qt::CTRL | Qt::Key_Q},
  };
  for (const auto& [action, key, fallback] : standard) action->setShortcut(StandardKey(key, fallback));

  // F10 opens the first menu, as the desktop's other programs do.
  auto* f10 = new QShortcut(QKeySequence(Qt::Key_F10), &form);
  f10->setObjectName(QStringLiteral("menuBarKey"));
  f10->setContext(Qt::WindowShortcut);
  QObject::connect(f10, &QShortcut::activated, &form,
                   [&form] { form.menuBar()->setActiveAction(form.File->menuAction()); });
}

void ApplyMenuMnemonics(MainWindow& form, int lang) {
  // The window itself answers F1 and the table Ctrl+C: their items only show the key.
  const auto keyText = [](QKeySequence::StandardKey key, QKeyCombination fallback) {
    return StandardKey(key, fallback).toString(QKeySequence::NativeText);
  };
  form.Contents->setText(WithKeyText(form.Contents->text(), keyText(QKeySequence::HelpContents, Qt::Key_F1)));
  form.copySelectionAction->setText(
      WithKeyText(form.copySelectionAction->text(), keyText(QKeySequence::Copy, Qt::CTRL | Qt::Key_C)));
  ApplyMnemonics(form.menuBar(), lang);
  for (QAction* title : form.menuBar()->actions()) {
    if (title->menu() != nullptr) ApplyMnemonics(title->menu(), lang);
  }
  ApplyMnemonics(form.tableMenu, lang);
}

}  // namespace rz47
