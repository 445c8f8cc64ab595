#include "database/http_get.hpp"

#include <mutex>

#include <curl/curl.h>

namespace {

struct BodySink {
    std::string body;
    std::size_t limit;
    bool over_limit = false;
};

std::size_t collect_body(char* data, std::size_t size, std::size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const std::size_t bytes = size * count;
    if (bytes > sink->limit - sink->body.size()) {
        sink->over_limit = true;
        return 0;  // makes curl abort the transfer
    }
    sink->body.append(data, bytes);
    return bytes;
}

struct EasyHandle {
    CURL* handle = curl_easy_init();
    ~EasyHandle() { curl_easy_cleanup(handle); }
};

// Errors that break off a body the server was already sending with a success status.
bool is_body_read_error(CURLcode code) {
    return code == CURLE_PARTIAL_FILE || code == CURLE_RECV_ERROR || code == CURLE_BAD_CONTENT_ENCODING;
}

}  // namespace

HttpResult http_get(const std::string& url, const HttpOptions& options) {
    static std::once_flag global_init;
    std::call_once(global_init, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });

    EasyHandle easy;
    if (easy.handle == nullptr) return HttpFailure{HttpFailure::Stage::Request, curl_easy_strerror(CURLE_FAILED_INIT)};
    CURL* curl = easy.handle;
    char error_text[CURL_ERROR_SIZE] = {};
    BodySink sink{{}, options.max_body_bytes};

    curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_FAILONERROR, 1L);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, options.total_timeout_ms);
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, options.max_redirects);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(curl, CURLOPT_USERAGENT, options.user_agent.c_str());
    // Refuses an announced oversized body before it is sent; the write callback catches the rest.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(options.max_body_bytes));
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, collect_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);

    const CURLcode code = curl_easy_perform(curl);
    if (code == CURLE_OK) return std::move(sink.body);
    // The same words whoever noticed the size: libcurl 7.88 (Debian 12) leaves a body without a
    // length to the write callback, 8.14 (Debian 13) stops it itself with a text of its own.
    if (sink.over_limit || code == CURLE_FILESIZE_EXCEEDED)
        return HttpFailure{HttpFailure::Stage::Request, curl_easy_strerror(CURLE_FILESIZE_EXCEEDED)};
    long status = 0;
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &status);
    const bool body_broke_off = status > 0 && status < 400 && is_body_read_error(code);
    return HttpFailure{body_broke_off ? HttpFailure::Stage::BodyRead : HttpFailure::Stage::Request,
                       error_text[0] != '\0' ? error_text : curl_easy_strerror(code)};
}
