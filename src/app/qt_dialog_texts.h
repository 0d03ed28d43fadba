// Text pairs of Qt's file dialogs that the toolkit leaves untranslated or takes from
// the system's locale instead of the program's language.
#pragma once

#include "platform/text_pair.h"

namespace rz47::qt_dialog_texts {

inline constexpr TextPair kFolder{"Папка", "Folder"};

}  // namespace rz47::qt_dialog_texts
