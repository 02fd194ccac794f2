/*
 * Sets the number category alone, leaving the other locale categories untouched.
 */
#include "platform/app/NumericLocale.h"

#include <clocale>

namespace platform::app {

void keepCNumericLocale()
{
    std::setlocale(LC_NUMERIC, "C");
}

} // namespace platform::app
