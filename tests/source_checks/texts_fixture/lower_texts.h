// Fixture of check_texts_once.py: lines marked "twice" hold a pair defined again.
#pragma once

inline constexpr TextPair kSave{"Сохранить", "Save"};  // twice
inline constexpr TextPair kLong{"Первая часть, "  // twice
                                "вторая",
                                "First part, second"};
inline constexpr TextPair kOne{"Один", "One"};
inline constexpr TextPair kQuoted{"Файл \"a\"", "File \"a\""};  // twice
