#pragma once
// The program's one window: GLFW + OpenGL 3 + Dear ImGui, drawn only when something changed.
// `data_dir` is shown to the operator: where the program keeps its data. Returns the process exit
// status.
#include <string>

int run_main_window(std::string data_dir);
