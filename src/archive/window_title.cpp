/*
 * Builds the window title and the printout name from DocumentState. A named, modified "a.rz4" gets
 * the title "<product> - a.rz4*", and an unnamed document is printed under the product name.
 */
#include "archive/window_title.h"

#include "archive/archive_texts.h"
#include "platform/text_pair.h"

namespace rz47 {

std::string ComposeWindowTitle(const DocumentState& state, int lang) {
  std::string title = Text(archive_texts::kProductName, lang);
  if (state.named) title += " - " + state.archiveName;
  if (state.modified) title += "*";
  return title;
}

std::string PrintedDocumentName(const DocumentState& state, int lang) {
  return state.named ? state.archiveName : Text(archive_texts::kProductName, lang);
}

}  // namespace rz47
