#pragma once
// The system's requests to end the program (Ctrl-C, a termination request) are taken like a
// click on the window's close box, so that the exit hook still puts the radio back to receive and
// saves the settings. Each platform has its own implementation file.
#include <functional>
#include <memory>

class StopRequests {
public:
    // Starts listening; `wake` runs on a helper thread after a request, to wake the window loop.
    // One listener at a time: the system delivers its requests to the whole process.
    explicit StopRequests(std::function<void()> wake);
    // Stops listening; the system's own handling of those requests is back.
    ~StopRequests();
    StopRequests(const StopRequests&) = delete;
    StopRequests& operator=(const StopRequests&) = delete;

    bool requested() const;

private:
    struct Listener;
    std::unique_ptr<Listener> listener_;
};
