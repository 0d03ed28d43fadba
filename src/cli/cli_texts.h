// Text pairs of rz47cli's own messages (UTF-8 source). The texts shared with the
// window (status texts, message boxes, file errors) come from the core's tables.
#pragma once

#include "platform/text_pair.h"

namespace rz47::cli::cli_texts {

// Usage complaints; the usage text follows them.
inline constexpr TextPair kNoCommand{"не указана команда", "no command"};
// The command's name is appended after this text, so both languages end it with a space.
inline constexpr TextPair kUnknownCommand{"неизвестная команда ", "unknown command "};
// The command's name comes first, its arguments' synopsis after.
inline constexpr TextPair kTakes{": аргументы ", " takes "};
// This follows the command's name, so the English text starts with a space and the Russian one
// with a colon.
inline constexpr TextPair kTakesNothing{": команда без аргументов", " takes no arguments"};
inline constexpr TextPair kLangValues{"--lang принимает ru или en", "--lang takes ru or en"};
inline constexpr TextPair kTimeoutValues{"--timeout принимает число секунд (0 — ждать без ограничения)",
                                         "--timeout takes a number of seconds (0 waits without limit)"};
inline constexpr TextPair kColumnNumber{"COLUMN — номер столбца от 0", "COLUMN is a column number from 0"};
inline constexpr TextPair kOrderValues{"порядок — asc или desc", "the order is asc or desc"};
// A number follows this text directly, so it ends with a space in both languages.
inline constexpr TextPair kTableColumns{"в таблице столбцы от 0 до ", "the table has columns 0 to "};
inline constexpr TextPair kBlockForm{"--block принимает LEFT,TOP,RIGHT,BOTTOM", "--block takes LEFT,TOP,RIGHT,BOTTOM"};
// kBlockColumns and kBlockRows are joined with a number after each: "...columns 0 to " N ", rows 0
// to " M.
inline constexpr TextPair kBlockColumns{"блок должен лежать в таблице: столбцы от 0 до ",
                                        "the block must lie in the table: columns 0 to "};
inline constexpr TextPair kBlockRows{", строки от 0 до ", ", rows 0 to "};
inline constexpr TextPair kColourForm{"цвета записываются как #RRGGBB", "colours are written #RRGGBB"};
// The text ends in "not ", and the rejected output comes straight after it.
inline constexpr TextPair kExportFormats{
    "export записывает файлы .xlsx, .xls или .csv (или CSV в стандартный вывод для -), а не ",
    "export writes .xlsx, .xls or .csv files (or CSV to standard output for -), not "};
inline constexpr TextPair kStatsSheetOnly{"--stats добавляет лист к книге (.xlsx или .xls); в CSV листов нет",
                                          "--stats adds a sheet to a workbook (.xlsx or .xls); CSV has no sheets"};
inline constexpr TextPair kSeparatorForCsv{"--separator — только для CSV (.csv или -)",
                                           "--separator is for CSV output (.csv or -)"};
inline constexpr TextPair kSeparatorValues{"--separator принимает ';' (или semicolon), ',' (или comma) или tab",
                                           "--separator takes ';' (or semicolon), ',' (or comma) or tab"};

// An output that would replace an input: "OUTPUT would replace INPUT (NAMES); ...".
inline constexpr TextPair kWouldReplace{" заменил бы ", " would replace the "};
// kSameFile, kAnd and kNameAnother carry the same leading spaces and punctuation in both
// languages, so either language joins the pieces in the same order.
inline constexpr TextPair kSameFile{" — один и тот же файл", " are the same file"};
inline constexpr TextPair kAnd{" и ", " and "};
inline constexpr TextPair kNameAnother{"; укажите другой выходной файл", "; name another output file"};
// The output kinds keep "the" in English, since they start a phrase. The input kinds below lack
// it, because kWouldReplace already ends with "the ": " would replace the " + "archive it is made
// from".
inline constexpr TextPair kWorkbookOutput{"файл книги", "the workbook"};
inline constexpr TextPair kCsvOutput{"файл CSV", "the CSV file"};
inline constexpr TextPair kPdfOutput{"файл PDF", "the PDF file"};
inline constexpr TextPair kDumpOutput{"дамп сеанса", "the dump"};
inline constexpr TextPair kSourceArchive{"архив, из которого он сделан", "archive it is made from"};
inline constexpr TextPair kSavedArchive{"архив, который сохраняет чтение", "archive the read saves"};
inline constexpr TextPair kMergedArchive{"присоединяемый архив", "archive it merges"};

// Files and streams.
inline constexpr TextPair kStandardInput{"стандартный ввод", "standard input"};
inline constexpr TextPair kStandardOutput{"стандартный вывод", "standard output"};
inline constexpr TextPair kNotEnoughMemory{"не хватает памяти для таблицы", "not enough memory for the table"};
// This follows a file's name, which is why the English text opens with a space and the Russian one
// with a colon.
inline constexpr TextPair kMaterialsLines{": нужно 13 строк номер<TAB>название<TAB>скорость",
                                          " must hold 13 lines number<TAB>name<TAB>speed"};
inline constexpr TextPair kDumpNotWritten{"дамп сеанса не записан", "the session dump was not written"};
// The text opens with "; " so it can follow another message, and the saved read's name ends the
// line.
inline constexpr TextPair kReadSavedAs{"; чтение сохранено как ", "; the read was saved as "};

// Device jobs.
inline constexpr TextPair kNoDevice{"прибор не найден (подключён и включён ли он? --port PATH указывает порт)",
                                    "no device found (is the gauge plugged in and switched on? --port PATH names a port)"};
// The number of seconds stands between the two parts.
inline constexpr TextPair kWaitingUpTo{"жду ответа прибора до ", "waiting for a gauge to answer, for up to "};
inline constexpr TextPair kWaitingHow{" с (--timeout SEC меняет срок, --timeout 0 ждёт без ограничения); Ctrl+C прерывает",
                                      " s (--timeout SEC changes it, --timeout 0 waits without limit); Ctrl+C stops"};
// This one text covers a wait without a time limit, which --timeout 0 asks for, so no number goes
// in it.
inline constexpr TextPair kWaitingNoLimit{"жду ответа прибора без ограничения времени; Ctrl+C прерывает",
                                          "waiting for a gauge to answer, without a time limit; Ctrl+C stops"};
// The seconds stand between this and kSeconds: "the device job did not end within 60 s".
inline constexpr TextPair kJobTimedOut{"операция с прибором не завершилась за ", "the device job did not end within "};
inline constexpr TextPair kSeconds{" с", " s"};

}  // namespace rz47::cli::cli_texts
