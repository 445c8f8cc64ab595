#pragma once
// Mesa's software rasterizer hands each frame to threads of its own. This window redraws a few
// small rectangles per frame, for which waking and waiting for those threads costs more than they
// save (measured: about 0.3 points of CPU connected, 0.7 with the scope open). Unless the user
// chose a count (LP_NUM_THREADS), the rasterizer is asked to draw on the calling thread. Must run
// before the first OpenGL context is made and before other threads start; other OpenGL
// implementations ignore it.
void prefer_rasterizing_on_the_calling_thread();
