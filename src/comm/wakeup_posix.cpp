// The wake-up as an eventfd: raising adds to its counter, taking reads the counter back to zero.
#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <cerrno>

#include "comm/serial_port.hpp"
#include "comm/wakeup.hpp"

Result<std::shared_ptr<Wakeup>> Wakeup::create() {
    const int fd = ::eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (fd < 0) return Error{os_error_text(errno)};
    return std::shared_ptr<Wakeup>(new Wakeup(fd));
}

Wakeup::~Wakeup() { ::close(static_cast<int>(handle_)); }

void Wakeup::raise() {
    const eventfd_t one = 1;
    // Only a counter at its maximum refuses the write, and that one is raised already.
    (void)!::write(static_cast<int>(handle_), &one, sizeof one);
}

void Wakeup::take() {
    eventfd_t count = 0;
    (void)!::read(static_cast<int>(handle_), &count, sizeof count);  // nothing to read: not raised
}

bool Wakeup::wait(std::chrono::milliseconds limit) const {
    pollfd waiter{static_cast<int>(handle_), POLLIN, 0};
    return ::poll(&waiter, 1, static_cast<int>(limit.count())) > 0;
}
