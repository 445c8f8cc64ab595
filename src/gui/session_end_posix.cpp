// Nothing to listen to on the window: a session's end arrives as SIGTERM (see StopRequests).
#include "gui/session_end.hpp"

SessionEnd::SessionEnd(GLFWwindow*, std::function<void()>) {}

SessionEnd::~SessionEnd() = default;
