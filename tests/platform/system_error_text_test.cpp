// The system's reason in a message comes in the message's language, whatever locale
// the program was started in.
#include <gtest/gtest.h>

#include <cerrno>
#include <clocale>
#include <locale.h>
#include <string>

#include "platform/file_result.h"
#include "platform/text_pair.h"

namespace rz47 {
namespace {

// Only the messages category of the Russian locale is asked for, since only the reason texts are
// compared. A null result means the locale is missing, and a found one is freed at once.
bool RussianInstalled() {
  const locale_t russian = newlocale(LC_MESSAGES_MASK, "ru_RU.UTF-8", locale_t{});
  if (russian == locale_t{}) return false;
  freelocale(russian);
  return true;
}

TEST(SystemErrorText, FollowsTheMessageLanguageNotTheEnvironment) {
  if (!RussianInstalled()) GTEST_SKIP() << "no ru_RU.UTF-8 locale on this system";
  struct Case {
    int error;
    int lang;
    const char* text;
  };
  const Case cases[] = {
      {ENOENT, 0, "Нет такого файла или каталога"}, {ENOENT, 1, "No such file or directory"},
      {EACCES, 0, "Отказано в доступе"},            {EACCES, 1, "Permission denied"},
      {ENOSPC, 0, "На устройстве не осталось свободного места"}, {ENOSPC, 1, "No space left on device"},
  };
  // The returned name is copied into a std::string because later setlocale calls may overwrite the
  // buffer it points to. The copy restores the locale at the end.
  const std::string started = std::setlocale(LC_ALL, nullptr);
  // Each environment is switched in for the whole process. The expected texts stay the same, since
  // lang 0 must give Russian and lang 1 English whichever locale is active.
  for (const char* environment : {"C", "ru_RU.UTF-8", "C.UTF-8"}) {
    ASSERT_NE(std::setlocale(LC_ALL, environment), nullptr) << environment;
    for (const Case& c : cases) {
      EXPECT_EQ(SystemErrorText(c.error, c.lang), c.text) << environment << " " << c.error << " " << c.lang;
    }
    // A whole message: one language from its start to the reason.
    const TextPair cannotRead{"Не удалось прочитать файл ", "Cannot read the file "};
    // The language's prefix, the path, ": " and the reason are joined, so a Russian message never
    // ends in an English reason.
    EXPECT_EQ(FileErrorMessage(cannotRead, 0, "/a.rz4", ENOENT), "Не удалось прочитать файл /a.rz4: Нет такого файла или каталога")
        << environment;
    EXPECT_EQ(FileErrorMessage(cannotRead, 1, "/a.rz4", ENOENT), "Cannot read the file /a.rz4: No such file or directory")
        << environment;
  }
  std::setlocale(LC_ALL, started.c_str());
}

}  // namespace
}  // namespace rz47
