// Text pairs of the read options and the review of a read (UTF-8 source).
#pragma once

#include "app/safety_net_texts.h"
#include "platform/text_pair.h"
#include "tools/tool_texts.h"

namespace rz47::review_texts {

// Caption of the reviewBeforeAdding option; the next text names readAllAgain.
inline constexpr TextPair kReviewBeforeAdding{"Просмотр перед добавлением", "Review before adding"};
inline constexpr TextPair kReadAllAgain{"Прочитать всё заново", "Read all again"};
// Command that saves the exchange with the gauge; kNoSessionYet is the text for when no session
// has happened yet.
inline constexpr TextPair kSaveSessionDump{"Сохранить протокол обмена...", "Save session dump..."};
inline constexpr TextPair kNoSessionYet{"Сеанса связи с прибором ещё не было.", "There has been no session with the gauge yet."};
// File-dialog filter; the dialog matches files against the pattern in brackets.
inline constexpr TextPair kDumpFiles{"Протокол обмена (*.rzdump)", "Session dump (*.rzdump)"};

inline constexpr TextPair kReviewTitle{"Просмотр прочитанного", "Review of the read"};
// Column headers of the review table, together with the material heading and record count taken
// from the other text headers.
inline constexpr TextPair kSeries{"Серия", "Series"};
using texts::kMaterialHeading;
using safety_texts::kRecords;
inline constexpr TextPair kFirst{"Первая", "First"};
inline constexpr TextPair kLast{"Последняя", "Last"};
inline constexpr TextPair kAll{"Все", "All"};
inline constexpr TextPair kNone{"Ничего", "None"};
inline constexpr TextPair kAdd{"Добавить", "Add"};
// The count of skipped records is appended right after the colon and space.
inline constexpr TextPair kSkipped{"Уже есть в таблице и не добавляются: ", "Already in the table and not added: "};
inline constexpr TextPair kEverything{"Добавляются все записи прибора, и те, что уже есть в таблице.",
                                      "Every record of the gauge is added, also those already in the table."};
// Asked before every record is added to a table that already has rows; "No" keeps the duplicate
// test and adds only new records.
inline constexpr TextPair kReadAllQuestion{
    "В таблице уже есть строки. Добавить все записи прибора, и те, что уже есть в таблице?\n"
    "«Нет» добавит только новые записи.",
    "The table already has rows. Add every record of the gauge, also those already in the table?\n"
    "\"No\" adds only the new records."};

}  // namespace rz47::review_texts
