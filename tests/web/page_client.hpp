#pragma once
// A browser's side of the program's web server, for the tests: plain HTTP requests on a fresh
// connection, and a page's WebSocket through CivetWeb's own client.
#include <civetweb.h>

#include <cstdint>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

// One request on a fresh connection to an IPv4 address; everything the server sent until it
// closed or stayed quiet for three seconds.
std::string exchange(const std::string& address, std::uint16_t port, const std::string& request);
// A GET of `path`, with `extra` header lines ("Name: value\r\n").
std::string get(const std::string& address, std::uint16_t port, const std::string& path, const std::string& extra = "");
std::string status_line(const std::string& reply);
std::string body_of(const std::string& reply);

class PageSocket {
public:
    PageSocket(const std::string& address, std::uint16_t port, const std::string& origin, const std::string& path = "/ws");
    ~PageSocket();
    PageSocket(const PageSocket&) = delete;
    PageSocket& operator=(const PageSocket&) = delete;

    bool opened() const { return connection_ != nullptr; }
    void send(const std::string& text);
    std::vector<std::string> texts();
    bool closed();
    // The first text message of that type, once it came.
    std::optional<nlohmann::json> first(const std::string& type);

private:
    static int on_data(mg_connection* connection, int bits, char* data, std::size_t length, void* user);
    static void on_close(const mg_connection* connection, void* user);

    mg_connection* connection_ = nullptr;
    std::mutex mutex_;
    std::vector<std::string> texts_;
    bool closed_ = false;
};
