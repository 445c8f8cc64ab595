#pragma once
// The program's one window: GLFW + OpenGL 3 + Dear ImGui, drawn only when something changed.
// Returns the process exit status.
int run_main_window();
