#pragma once
// A thread-safe request to redraw the window, handed to background threads so that a message
// they deliver wakes the user-interface thread at once.
#include <functional>

using RepaintRequest = std::function<void()>;
