#pragma once
// What passes from the web server's threads to the interface thread: a page came (with the outbox
// the interface fills for it), a page asked for something, a page has gone.
#include <cstdint>
#include <memory>
#include <variant>

#include "web/page_actions.hpp"
#include "web/page_outbox.hpp"

// The server's number for one page's connection, never given twice while the program runs.
using WebPageId = std::uint64_t;

struct WebPageCame {
    WebPageId page;
    std::shared_ptr<PageOutbox> outbox;
};

struct WebPageAction {
    WebPageId page;
    page::Action action;
};

// Sent after that page's last action, whatever ended its connection.
struct WebPageGone {
    WebPageId page;
};

using WebMessage = std::variant<WebPageCame, WebPageAction, WebPageGone>;
