#include "platform/language.h"

#include <algorithm>

namespace rz47 {

void LanguageSetting::Set(int lang) {
  index_.store(Clamp(lang), std::memory_order_relaxed);
  // A copy, so an observer may add or remove observers while it is told.
  const std::vector<Entry> observers = observers_;
  for (const Entry& entry : observers) entry.observer(Index());
}

int LanguageSetting::Observe(Observer observer) {
  observers_.push_back({nextId_, std::move(observer)});
  return nextId_++;
}

void LanguageSetting::Forget(int id) {
  std::erase_if(observers_, [id](const Entry& entry) { return entry.id == id; });
}

}  // namespace rz47
