/*
 * Sums cached per-byte advances into an estimate, keeps the kExactlyMeasured texts with the
 * largest estimates, and shapes only those, together with the QString texts, when Width is asked.
 */
#include "app/widest_text.h"

#include <algorithm>

#include "platform/qt/qt_text.h"

namespace rz47 {

WidestText::WidestText(const QFontMetrics& metrics) : metrics_(metrics) { advance_.fill(-1); }

int WidestText::Estimate(std::string_view cp1251) {
  int width = 0;
  for (const char c : cp1251) {
    // Cast to unsigned char so bytes above 127 index 128 to 255 rather than going negative.
    int& advance = advance_[static_cast<unsigned char>(c)];
    if (advance < 0) advance = metrics_.horizontalAdvance(ToQString(std::string_view(&c, 1)));
    width += advance;
  }
  return width;
}

void WidestText::Add(std::string_view cp1251) {
  const int estimate = Estimate(cp1251);
  if (candidates_.size() < kExactlyMeasured) {
    candidates_.push_back({estimate, std::string(cp1251)});
    return;
  }
  auto smallest = std::min_element(candidates_.begin(), candidates_.end(),
                                   [](const Candidate& a, const Candidate& b) { return a.estimate < b.estimate; });
  // Only a strictly larger estimate replaces the smallest kept one, so on a tie the earlier text
  // stays.
  if (estimate > smallest->estimate) *smallest = {estimate, std::string(cp1251)};
}

void WidestText::Add(const QString& text) { exactWidest_ = std::max(exactWidest_, metrics_.horizontalAdvance(text)); }

// The kept candidates are shaped again on each call; nothing here stores the result.
int WidestText::Width() const {
  int width = exactWidest_;
  for (const Candidate& candidate : candidates_) {
    width = std::max(width, metrics_.horizontalAdvance(ToQString(candidate.bytes)));
  }
  return width;
}

}  // namespace rz47
