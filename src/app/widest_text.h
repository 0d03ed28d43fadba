// The widest of many table texts at a font, for fitting a column to thousands of
// sampled cells. Measuring each text with the font's shaping costs tens of
// microseconds; a million-row table's columns would keep the window from showing
// for a noticeable time. A text's width is estimated from its characters' advances
// (Windows-1251 has 256 of them, each measured once), and only the texts whose
// estimate is among the largest are shaped and measured exactly, so kerning cannot
// hide the widest one. GUI thread.
#pragma once

#include <QFontMetrics>
#include <QString>
#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace rz47 {

class WidestText {
 public:
  explicit WidestText(const QFontMetrics& metrics);

  // A cell's Windows-1251 bytes.
  void Add(std::string_view cp1251);
  // A text that is measured exactly at once.
  void Add(const QString& text);

  // The exact advance of the widest text added, 0 when none was.
  int Width() const;

 private:
  int Estimate(std::string_view cp1251);

  // How many texts of the largest estimates are measured exactly.
  static constexpr std::size_t kExactlyMeasured = 32;

  QFontMetrics metrics_;
  std::array<int, 256> advance_;  // -1: not measured yet
  struct Candidate {
    int estimate;
    std::string bytes;
  };
  std::vector<Candidate> candidates_;  // at most kExactlyMeasured
  int exactWidest_ = 0;
};

}  // namespace rz47
