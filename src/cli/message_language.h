// The language of the system's reasons (strerror) in rz47cli's messages: that of
// --lang, so that a line is not half English and half Russian. Main thread, at
// start and after Qt has set the C library's locale from the environment.
#pragma once

namespace rz47::cli {

// English: the C library's own texts. Russian: its Russian catalog, where the
// system has the locale; otherwise the texts stay as they are.
void UseMessageLanguage(int lang);

}  // namespace rz47::cli
