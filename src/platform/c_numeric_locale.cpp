/*
 * Resets only the C library's number format to "C", leaving the other locale categories as Qt set
 * them.
 */
#include "platform/c_numeric_locale.h"

#include <clocale>

namespace rz47 {

// Other categories keep their values, so text encoding and collation still follow the user's
// locale.
void UseCNumericLocale() { std::setlocale(LC_NUMERIC, "C"); }

}  // namespace rz47
