/*
 * Holds one process-wide handler in a function-local static; ShowMessageBox forwards each call to
 * it.
 */
#include "platform/message_box.h"

#include <utility>

namespace rz47 {
namespace {

MessageBoxHandler& Handler() {
  static MessageBoxHandler handler;
  return handler;
}

}  // namespace

int ShowMessageBox(std::string text, std::string caption, std::uint32_t flags, int lang) {
  const MessageBoxHandler& handler = Handler();
  if (!handler) return kIdNone;
  return handler(text, caption, flags, lang);
}

MessageBoxHandler InstallMessageBoxHandler(MessageBoxHandler handler) {
  // std::exchange stores the new handler and hands back the previous one in a single step.
  return std::exchange(Handler(), std::move(handler));
}

}  // namespace rz47
