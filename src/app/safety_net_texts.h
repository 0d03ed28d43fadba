// Text pairs of the safety net: previous reads and the recovery copy (UTF-8 source).
#pragma once

#include "platform/text_pair.h"

namespace rz47::safety_texts {

inline constexpr TextPair kPreviousReads{"Прочитанные архивы", "Previous reads"};
inline constexpr TextPair kReadOn{"Дата чтения", "Read on"};
inline constexpr TextPair kRecords{"Записей", "Records"};
inline constexpr TextPair kMeasured{"Даты измерений", "Measured"};
inline constexpr TextPair kClose{"Закрыть", "Close"};
inline constexpr TextPair kKeepDays{"Хранить, дней:", "Keep for days:"};
inline constexpr TextPair kKeepForEver{"всегда", "for ever"};
inline constexpr TextPair kKeepCount{"Не больше чтений:", "At most reads:"};
inline constexpr TextPair kNoLimit{"без ограничения", "no limit"};
inline constexpr TextPair kFolder{"Папка: ", "Folder: "};
inline constexpr TextPair kDamaged{"файл повреждён", "damaged file"};

// The recovery question joins this text, the local time the copy was written,
// kRecoveryQuestionRows, the row count (RowCount() - 1) and kRecoveryQuestionLast; in English that
// reads "…from <time> (12 rows) was kept. Restore it?".
inline constexpr TextPair kRecoveryQuestionFirst{
    "Программа в прошлый раз завершилась не как обычно. Осталась несохранённая таблица от ",
    "The program did not end normally last time. An unsaved table from "};
// The Russian text puts the word before the count; the English one puts "rows" after it, in
// kRecoveryQuestionLast.
inline constexpr TextPair kRecoveryQuestionRows{" (строк: ", " ("};
inline constexpr TextPair kRecoveryQuestionLast{"). Восстановить её?", " rows) was kept. Restore it?"};
// These three captions replace Yes, No and Cancel of the recovery question box.
inline constexpr TextPair kRestore{"Восстановить", "Restore"};
inline constexpr TextPair kDiscard{"Удалить", "Discard"};
inline constexpr TextPair kLater{"Позже", "Later"};
// Asked after Discard; only its Yes deletes the copy, anything else keeps it for the next start.
inline constexpr TextPair kDiscardConfirm{"Удалить несохранённую таблицу? Восстановить её потом будет нельзя.",
                                          "Delete the unsaved table? It cannot be restored afterwards."};
// Ends with a line break because the failure message of the write is appended; ReportOnce shows it
// at most once per run.
inline constexpr TextPair kRecoveryFailed{
    "Не удаётся сохранять резервную копию таблицы; после сбоя её нельзя будет восстановить. "
    "Программа продолжает работу; сохраните таблицу сами.\n",
    "The backup copy of the table cannot be written, so it could not be restored after a crash. "
    "The program goes on; save the table yourself.\n"};

}  // namespace rz47::safety_texts
