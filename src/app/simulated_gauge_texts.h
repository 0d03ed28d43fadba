// Text pairs that say the program reads from the simulated gauge, not a real one.
#pragma once

#include "platform/text_pair.h"

namespace rz47::simulated_gauge_texts {

inline constexpr TextPair kStatus{"Имитатор прибора: данные демонстрационные", "Simulated gauge: demonstration data"};
inline constexpr TextPair kTitleMarker{" [имитатор прибора]", " [simulated gauge]"};

}  // namespace rz47::simulated_gauge_texts
