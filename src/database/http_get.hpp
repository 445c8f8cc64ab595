#pragma once
// One HTTP GET that reads the whole body into memory, with time-outs, a redirect limit and a
// size limit. Meant for a worker thread: it blocks until the transfer ends.
#include <cstddef>
#include <string>
#include <variant>

struct HttpOptions {
    long connect_timeout_ms = 10'000;
    long total_timeout_ms = 120'000;
    long max_redirects = 5;
    std::size_t max_body_bytes = std::size_t{64} << 20;
    std::string user_agent = "Orvane-Kestrin/14.51.0";
};

struct HttpFailure {
    // Request: no usable answer (transport error, time-out, status >= 400, body over the limit).
    // BodyRead: the server answered with success but the body broke off.
    enum class Stage { Request, BodyRead };
    Stage stage;
    std::string text;  // the HTTP client's description
};

// The body on success.
using HttpResult = std::variant<std::string, HttpFailure>;

HttpResult http_get(const std::string& url, const HttpOptions& options);
