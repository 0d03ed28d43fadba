// The language setting: its start value, what its observers are told and when.
#include "platform/language.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace rz47 {
namespace {

// Index 0 stays 0 and any other index becomes 1. The loop checks on every pass that the default is
// 0, and that the constructor and Set agree for each input.
TEST(LanguageSetting, StartsRussianAndTakesAnyOtherIndexAsEnglish) {
  struct Case {
    int given;
    int index;
  };
  for (const Case c : {Case{0, 0}, Case{1, 1}, Case{2, 1}, Case{-1, 1}}) {
    EXPECT_EQ(LanguageSetting().Index(), 0);
    EXPECT_EQ(LanguageSetting(c.given).Index(), c.index) << c.given;
    LanguageSetting language;
    language.Set(c.given);
    EXPECT_EQ(language.Index(), c.index) << c.given;
  }
}

// Observe returns an id that Forget takes. Observers are called in the order they were added, and
// every Set calls them, even one that repeats the current index.
TEST(LanguageSetting, TellsEachObserverInTurnEvenWhenTheIndexStays) {
  LanguageSetting language;
  std::vector<std::string> told;
  language.Observe([&](int lang) { told.push_back(std::to_string(lang).insert(0, 1, 'a')); });
  const int b = language.Observe([&](int lang) { told.push_back(std::to_string(lang).insert(0, 1, 'b')); });
  language.Set(1);
  language.Set(1);  // choosing the current language relabels all the same
  language.Forget(b);
  language.Set(0);
  EXPECT_EQ(told, (std::vector<std::string>{"a1", "b1", "a1", "b1", "a0"}));
}

// self is captured by reference, so the callback sees the id assigned after Observe returns. The
// observer added during the first Set is not called in that same round, and the one that forgot
// itself is never called again.
TEST(LanguageSetting, AnObserverMayForgetItselfOrAddAnotherWhileItIsTold) {
  LanguageSetting language;
  std::vector<std::string> told;
  int self = 0;
  self = language.Observe([&](int) {
    told.push_back("once");
    language.Forget(self);
    language.Observe([&](int) { told.push_back("later"); });
  });
  language.Set(1);
  EXPECT_EQ(told, (std::vector<std::string>{"once"}));
  language.Set(0);
  EXPECT_EQ(told, (std::vector<std::string>{"once", "later"}));
}

}  // namespace
}  // namespace rz47
