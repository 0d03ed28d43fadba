// The series statistics as a table of texts: headings in both languages, one line per
// series and the total, numbers with the regional decimal separator. The statistics
// window shows these cells, and its copy text and `rz47cli stats` are built from them.
// Texts are Windows-1251. UI-free; any thread.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "platform/format_settings.h"
#include "platform/text_pair.h"
#include "table/columns.h"
#include "table/series_stats.h"

namespace rz47 {

namespace stats_texts {
inline constexpr TextPair kTitle{"Статистика по сериям", "Series statistics"};
inline constexpr TextPair kTotal{"Всего", "Total"};
inline constexpr TextPair kSplit{"номер серии повторяется с другим материалом или датой",
                                 "series number recurs with another material or date"};
}  // namespace stats_texts

enum class StatsColumn {
  Series, Material, Speed, Count, Invalid, Mean, Min, Max, Range, Sd, Cv, First, Last, Note,
};
inline constexpr int kStatsColumnCount = 14;

inline constexpr std::array<TextPair, kStatsColumnCount> kStatsHeadings{{
    kColumns[3].heading,  // series
    kColumns[5].heading,  // material
    kColumns[7].heading,  // speed of sound
    {"n", "n"},
    {"не в счёт", "not valid"},
    {"Среднее, мм", "Mean, mm"},
    {"Мин., мм", "Min, mm"},
    {"Макс., мм", "Max, mm"},
    {"Размах, мм", "Range, mm"},
    {"СКО, мм", "SD, mm"},
    {"CV, %", "CV, %"},
    {"Первое измерение", "First measurement"},
    {"Последнее измерение", "Last measurement"},
    {"Примечание", "Note"},
}};

// A figure with `decimals` decimals and the regional separator; NaN gives "".
std::string FormatStatsNumber(double value, int decimals, const FormatSettings& fs = CurrentFormatSettings());

std::vector<std::string> StatsHeadingCells(int lang);
// The cells of one line; `isTotal` puts "Всего"/"Total" in the series column.
std::vector<std::string> StatsRowCells(const SeriesStatsRow& row, bool isTotal, int lang,
                                       const FormatSettings& fs = CurrentFormatSettings());

// Heading line, one line per series, the total line; cells separated by TAB, each
// line ended by `lineEnd`.
std::string BuildStatsTsv(const SeriesStatistics& stats, int lang, std::string_view lineEnd,
                          const FormatSettings& fs = CurrentFormatSettings());

}  // namespace rz47
