/*
 * Sets the variable only when getenv finds no existing value.
 */
#include <cstdlib>

#include "gui/rasterizer_threads.hpp"

void prefer_rasterizing_on_the_calling_thread() {
    if (!std::getenv("LP_NUM_THREADS")) _putenv_s("LP_NUM_THREADS", "0");
}
