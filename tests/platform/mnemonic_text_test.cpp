// Captions with mnemonics: placing the marker, reading it back, and the words shown.
#include "platform/qt/mnemonic_text.h"

#include <gtest/gtest.h>

namespace rz47 {
namespace {

struct PlaceCase {
  const char* caption;  // UTF-8
  const char* letter;
  const char* marked;
};

TEST(MnemonicText, PlacesTheMarkerWhereTheLetterShowsBest) {
  const PlaceCase cases[] = {
      {"File", "F", "&File"},
      {"Save As...", "A", "Save &As..."},
      // A word's first letter in the case asked for, before the same letter earlier.
      {"Save As...", "a", "S&ave As..."},
      {"Прочитанные архивы", "а", "Прочитанные &архивы"},
      {"Просмотр перед добавлением", "д", "Просмотр перед &добавлением"},
      // Inside a word where no word starts with it; the other case last.
      {"Сохранить", "х", "Со&хранить"},
      {"Statistics sheet in exports", "t", "S&tatistics sheet in exports"},
      {"Сохранить", "С", "&Сохранить"},
      {"Выход", "В", "&Выход"},
      {"Language(Язык)", "я", "Language(&Язык)"},
      // A marker already there moves; a literal "&" stays literal.
      {"&Сохранить", "х", "Со&хранить"},
      {"Tom && Jerry", "J", "Tom && &Jerry"},
      // The key column after a TAB is no place for the marker.
      {"Справка\tF1", "F", "Справка\tF1"},
      {"Help\tF1", "H", "&Help\tF1"},
      // A letter the words do not hold: no marker.
      {"Exit", "q", "Exit"},
      {"&Exit", "q", "Exit"},
  };
  for (const PlaceCase& c : cases) {
    const QString marked = WithMnemonic(QString::fromUtf8(c.caption), QString::fromUtf8(c.letter).front());
    EXPECT_EQ(marked, QString::fromUtf8(c.marked)) << c.caption << " / " << c.letter;
  }
}

struct ReadCase {
  const char* caption;
  const char* letter;  // upper case, "" for none
  const char* words;
};

TEST(MnemonicText, ReadsTheLetterAndTheWordsShown) {
  const ReadCase cases[] = {
      {"&File", "F", "File"},
      {"Со&хранить", "Х", "Сохранить"},
      {"Save &As...", "A", "Save As..."},
      {"Tom && &Jerry", "J", "Tom & Jerry"},
      {"Tom && Jerry", "", "Tom & Jerry"},
      {"Plain", "", "Plain"},
      {"Справка\tF1", "", "Справка"},
      {"&Copy select (Ctrl+C)\tCtrl+C", "C", "Copy select (Ctrl+C)"},
      {"Ends with &", "", "Ends with &"},
  };
  for (const ReadCase& c : cases) {
    const QString caption = QString::fromUtf8(c.caption);
    const QString letter = QString::fromUtf8(c.letter);
    EXPECT_EQ(MnemonicLetter(caption), letter.isEmpty() ? QChar() : letter.front()) << c.caption;
    EXPECT_EQ(VisibleWords(caption), QString::fromUtf8(c.words)) << c.caption;
  }
}

TEST(MnemonicText, KeyTextReplacesAnEarlierOne) {
  EXPECT_EQ(WithKeyText(QStringLiteral("&Help"), QStringLiteral("F1")), QStringLiteral("&Help\tF1"));
  EXPECT_EQ(WithKeyText(QStringLiteral("&Help\tF2"), QStringLiteral("F1")), QStringLiteral("&Help\tF1"));
}

}  // namespace
}  // namespace rz47
