// The one command-line parser of the three programs: what each way of writing a
// line gives, and which lines are refused with which problem.
#include "platform/command_line.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "case_name.h"

namespace rz47 {
namespace {

// Six specs cover every shape the cases need. Two long options take values, and only port may
// repeat. The flags quiet and stats take no value. help also answers to the letter 'h', and 'o'
// has a letter only. Because stats and lang are listed in full, "--stat" and "--la" can show that
// a prefix is never taken as the option it begins.
constexpr std::array<OptionEntry, 6> kSpecs{{
    {.name = "lang", .takesValue = true},
    {.name = "port", .takesValue = true, .repeatable = true},
    {.name = "quiet"},
    {.name = "help", .letter = 'h'},
    {.letter = 'o', .takesValue = true},
    {.name = "stats"},
}};

using Kind = CommandLineProblem::Kind;

struct ParseCase {
  const char* name;
  std::vector<std::string> args;
  std::vector<std::string> options;  // "key=value" in the order given
  std::vector<std::string> operands;
  // Left empty, the line must parse with no problem. When set, it is the kind of the first problem
  // the parser reports.
  std::optional<Kind> problem = std::nullopt;
  // Compared only when a problem is expected. It holds the option as the user wrote it, dashes
  // included and any "=value" cut off, so "--la=en" is reported as "--la".
  std::string problemOption = "";
};

class CommandLineParse : public ::testing::TestWithParam<ParseCase> {};

// Each option is flattened to "key=value", so order and repeats compare as one vector. A flag
// gives an empty value, so "--quiet" becomes "quiet=".
TEST_P(CommandLineParse, GivesTheOptionsAndOperandsInOrder) {
  const ParseCase& param = GetParam();
  const ParsedCommandLine line = ParseCommandLine(param.args, kSpecs);
  std::vector<std::string> options;
  for (const GivenOption& option : line.options) options.push_back(option.key + "=" + option.value);
  EXPECT_EQ(options, param.options);
  EXPECT_EQ(line.operands, param.operands);
  // ASSERT rather than EXPECT, so the test stops before line.problem is dereferenced when the
  // parser reported none.
  ASSERT_EQ(line.problem.has_value(), param.problem.has_value());
  if (param.problem) {
    EXPECT_EQ(line.problem->kind, *param.problem);
    EXPECT_EQ(line.problem->option, param.problemOption);
  }
}

// A problem does not end the parse: later options and operands are still collected. An option that
// takes a value takes the next argument even when it starts with dashes. A lone "-" is an operand,
// and "--" makes every later argument an operand. A second -o keeps both values and is reported as
// Repeated, and of two problems only the first is kept.
INSTANTIATE_TEST_SUITE_P(
    Lines, CommandLineParse,
    ::testing::Values(
        ParseCase{"Nothing", {}, {}, {}},
        ParseCase{"OptionsAfterOperands", {"stats", "a.rz4", "--lang", "en", "--quiet"}, {"lang=en", "quiet="},
                  {"stats", "a.rz4"}},
        ParseCase{"ValueAfterEquals", {"--lang=en", "x"}, {"lang=en"}, {"x"}},
        ParseCase{"ShortValueJoinedOrApart", {"-oa.pdf", "x", "-o", "b.pdf"}, {"o=a.pdf", "o=b.pdf"}, {"x"},
                  Kind::Repeated, "-o"},
        ParseCase{"ValueThatLooksLikeAnOption", {"-o", "-", "--port", "--quiet"}, {"o=-", "port=--quiet"}, {}},
        ParseCase{"DashIsAnOperand", {"copy", "-", "--stats"}, {"stats="}, {"copy", "-"}},
        ParseCase{"DoubleDashEndsTheOptions", {"--quiet", "--", "--stats", "-h", "-"}, {"quiet="},
                  {"--stats", "-h", "-"}},
        ParseCase{"RepeatableOption", {"--port", "a", "x", "--port=b"}, {"port=a", "port=b"}, {"x"}},
        ParseCase{"ShortOptionsClustered", {"-ho", "out"}, {"help=", "o=out"}, {}},
        ParseCase{"EmptyOperandKept", {"", "--quiet"}, {"quiet="}, {""}},
        ParseCase{"UnknownLongOption", {"x", "--bogus", "--lang", "en"}, {"lang=en"}, {"x"}, Kind::Unknown, "--bogus"},
        ParseCase{"UnknownShortOption", {"-x"}, {}, {}, Kind::Unknown, "-x"},
        ParseCase{"ShortenedName", {"--stat"}, {}, {}, Kind::Unknown, "--stat"},
        ParseCase{"ShortenedNameWithValue", {"--la=en"}, {}, {}, Kind::Unknown, "--la"},
        ParseCase{"MissingLongValue", {"x", "--lang"}, {}, {"x"}, Kind::MissingValue, "--lang"},
        ParseCase{"MissingShortValue", {"-o"}, {}, {}, Kind::MissingValue, "-o"},
        ParseCase{"ValueForAFlag", {"--quiet=1"}, {}, {}, Kind::UnexpectedValue, "--quiet"},
        ParseCase{"FlagTwice", {"--stats", "a", "--stats"}, {"stats=", "stats="}, {"a"}, Kind::Repeated, "--stats"},
        ParseCase{"FirstProblemIsKept", {"--bogus", "--lang"}, {}, {}, Kind::Unknown, "--bogus"}),
    test::CaseName());

// A second parse starts afresh, whatever the first left in the C library's state.
TEST(CommandLineParse, ASecondParseIsIndependentOfTheFirst) {
  const std::vector<std::string> first{"-ho"};  // ends inside a cluster, missing its value
  EXPECT_TRUE(ParseCommandLine(first, kSpecs).problem.has_value());
  // The operand ahead of -o checks that the second call reads from its first argument again, and
  // takes -o's value from the argument after it.
  const std::vector<std::string> second{"a", "-o", "b"};
  const ParsedCommandLine line = ParseCommandLine(second, kSpecs);
  EXPECT_FALSE(line.problem.has_value());
  EXPECT_EQ(line.Value("o"), "b");
  EXPECT_EQ(line.operands, std::vector<std::string>{"a"});
}

struct ProblemTextCase {
  const char* name;
  CommandLineProblem problem;
  int lang;
  const char* text;
};

class CommandLineProblemText : public ::testing::TestWithParam<ProblemTextCase> {};

// The whole text must match, so each kind's wording and the place of the option name are fixed in
// both languages.
TEST_P(CommandLineProblemText, NamesTheOptionInTheLanguage) {
  EXPECT_EQ(DescribeCommandLineProblem(GetParam().problem, GetParam().lang), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, CommandLineProblemText,
    ::testing::Values(ProblemTextCase{"UnknownRu", {Kind::Unknown, "--x"}, 0, "неизвестный параметр --x"},
                      ProblemTextCase{"UnknownEn", {Kind::Unknown, "--x"}, 1, "unknown option --x"},
                      ProblemTextCase{"MissingRu", {Kind::MissingValue, "-o"}, 0, "параметру -o нужно значение"},
                      ProblemTextCase{"MissingEn", {Kind::MissingValue, "-o"}, 1, "option -o needs a value"},
                      ProblemTextCase{"FlagValueEn", {Kind::UnexpectedValue, "--quiet"}, 1,
                                      "option --quiet takes no value"},
                      ProblemTextCase{"TwiceRu", {Kind::Repeated, "--stats"}, 0, "параметр --stats указан дважды"},
                      ProblemTextCase{"TwiceEn", {Kind::Repeated, "--stats"}, 1, "option --stats is given twice"}),
    test::CaseName());

}  // namespace
}  // namespace rz47
