/*
 * Parses with a "C" numeric locale built once, on the first call.
 */
#include <locale.h>
#include <stdlib.h>

#include "common/c_strtod.hpp"

double strtod_c_locale(const char* text) {
    static const locale_t locale = newlocale(LC_NUMERIC_MASK, "C", static_cast<locale_t>(nullptr));
    return strtod_l(text, nullptr, locale);
}
