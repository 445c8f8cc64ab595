/*
 * With overwrite at 0, an existing value is kept, even an empty one.
 */
#include <cstdlib>

#include "gui/rasterizer_threads.hpp"

void prefer_rasterizing_on_the_calling_thread() { ::setenv("LP_NUM_THREADS", "0", /*overwrite=*/0); }
