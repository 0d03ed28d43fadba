#include "table/series_stats.h"

#include <array>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <string_view>

#include "table/series_lines.h"

namespace rz47 {
namespace {

// Up to 15 digits a whole number is exact in a double, and so is every power of ten
// up to 10^15.
constexpr int kExactDigits = 15;
constexpr std::array<double, kExactDigits + 1> kPowersOfTen{1e0, 1e1, 1e2,  1e3,  1e4,  1e5,  1e6,  1e7,
                                                            1e8, 1e9, 1e10, 1e11, 1e12, 1e13, 1e14, 1e15};

}  // namespace

bool ReadThickness(std::string_view text, const FormatSettings& fs, double& value) {
  // The usual cell ("12,34" or "-0.5", whichever separator the archive was written
  // with) is read directly; anything else goes through the general reader, whose
  // rules decide.
  bool plain = !text.empty();
  bool separatorSeen = false;
  int digits = 0;
  int decimals = 0;
  std::uint64_t mantissa = 0;
  for (std::size_t i = 0; i < text.size() && plain; ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      mantissa = mantissa * 10 + static_cast<std::uint64_t>(c - '0');
      ++digits;
      if (separatorSeen) ++decimals;
    } else if ((c == fs.decimalSeparator || c == '.' || c == ',') && !separatorSeen) {
      separatorSeen = true;
    } else if (!(c == '-' && i == 0)) {
      plain = false;
    }
  }
  if (plain && digits > 0 && digits <= kExactDigits) {
    // Both operands are exact doubles, so the one rounding of the division gives the
    // nearest double to the decimal, which is what any correct reader returns.
    value = static_cast<double>(mantissa) / kPowersOfTen[decimals];
    if (text[0] == '-') value = -value;
    return true;
  }
  if (plain && digits > 0) {
    char normal[32];
    std::string_view body = text;
    if (separatorSeen && text.size() <= sizeof normal) {
      for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        normal[i] = c == fs.decimalSeparator || c == ',' ? '.' : c;
      }
      body = std::string_view(normal, text.size());
    }
    const auto res = std::from_chars(body.data(), body.data() + body.size(), value);
    if (res.ec == std::errc() && res.ptr == body.data() + body.size()) return true;
  }
  const std::optional<double> parsed = TryParseDouble(text, fs);
  if (!parsed) return false;
  value = *parsed;
  return std::isfinite(value);
}

SeriesStatistics ComputeSeriesStatistics(const GridData& grid, const FormatSettings& fs) {
  const std::optional<SeriesLines> lines = ComputeSeriesLines(grid.Snapshot(), fs);
  SeriesStatistics result;
  result.series.reserve(lines->lines.size());
  for (const SeriesLine& line : lines->lines) result.series.push_back(ExpandSeriesLine(*lines, line, false));
  result.total = ExpandSeriesLine(*lines, lines->total, true);
  return result;
}

}  // namespace rz47
