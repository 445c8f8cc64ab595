#pragma once
// A small turning arc that says "working": it moves whenever a frame is drawn.
void spinner(float size);
