#pragma once
// The end of the operator's session (log-off, shut-down, restart) while the program runs. Windows
// tells the window and ends the process as soon as the window has answered, without the close
// request the window loop waits for: the exit routine (the radio back to receive, the settings
// saved) runs inside that answer. On Linux a session's end is a termination signal, which
// StopRequests turns into a close. Each platform has its own implementation file.
#include <functional>

struct GLFWwindow;

class SessionEnd {
public:
    // `run_exit` runs on the interface thread, from the window's message handling, at most once.
    SessionEnd(GLFWwindow* window, std::function<void()> run_exit);
    ~SessionEnd();
    SessionEnd(const SessionEnd&) = delete;
    SessionEnd& operator=(const SessionEnd&) = delete;
};
