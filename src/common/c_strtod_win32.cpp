/*
 * The locale is created on the first call, then reused.
 */
#include <locale.h>
#include <stdlib.h>

#include "common/c_strtod.hpp"

double strtod_c_locale(const char* text) {
    static const _locale_t locale = _create_locale(LC_NUMERIC, "C");
    return _strtod_l(text, nullptr, locale);
}
