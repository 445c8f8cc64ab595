#pragma once
// strtod in the C locale: a decimal point is a dot whatever the process locale says. One
// implementation per platform, as each C library names its locale-taking calls its own way.
double strtod_c_locale(const char* text);
