// Fixture of check_texts_once.py: the module above writes some words again.
namespace {
constexpr TextPair kSaveWord{"Сохранить", "Save"};  // twice
constexpr TextPair kLongAgain{"Первая часть, вторая", "First part, " "second"};  // twice
constexpr TextPair kQuotedAgain{"Файл \"a\"", "File \"a\""};  // twice
// The same Russian with other English, or a pair used without a name: not a definition twice.
constexpr TextPair kOneOther{"Один", "Single"};
const auto cell = Text(TextPair{"Один", "One"});
}  // namespace
