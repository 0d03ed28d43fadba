// The program's language: 0 = Russian, 1 = English, Russian at start. One object per
// program (rz47: the main window's; rz47cli: its context's), handed to whatever
// shows texts; windows observe it and relabel themselves when it changes. Core
// functions take the index itself (`Text(pair, lang)`), read from here by their
// caller, and a device worker gets it when its job starts.
//
// Set and observed on the UI thread; Index() may be read from any thread.
#pragma once

#include <atomic>
#include <functional>
#include <vector>

namespace rz47 {

class LanguageSetting {
 public:
  using Observer = std::function<void(int lang)>;

  explicit LanguageSetting(int lang = 0) : index_(Clamp(lang)) {}
  LanguageSetting(const LanguageSetting&) = delete;
  LanguageSetting& operator=(const LanguageSetting&) = delete;

  int Index() const { return index_.load(std::memory_order_relaxed); }
  // Sets the language and tells every observer, in the order they came, even when
  // the index stays the same (choosing the current language relabels, as it always has).
  void Set(int lang);

  // Adds an observer; the returned id removes it again (Forget), which an observer
  // that dies before the setting must do.
  int Observe(Observer observer);
  void Forget(int id);

 private:
  static int Clamp(int lang) { return lang == 0 ? 0 : 1; }

  std::atomic<int> index_;
  struct Entry {
    int id;
    Observer observer;
  };
  std::vector<Entry> observers_;
  int nextId_ = 1;
};

}  // namespace rz47
