// Text pairs of the refusal to write an export or a report over the open archive.
#pragma once

#include "platform/text_pair.h"

namespace rz47::output_guard_texts {

inline constexpr TextPair kOverOpenArchive{"Этот файл — архив, открытый в окне; он не будет заменён:",
                                           "This file is the archive open in the window; it is not replaced:"};
inline constexpr TextPair kChooseAnotherName{"Выберите другое имя файла.", "Choose another file name."};

}  // namespace rz47::output_guard_texts
