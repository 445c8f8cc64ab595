/*
 * Reads and writes the key/value settings table and supplies the host names kept in it. Reads and
 * saves open a connection of their own, while upsert_setting works on a statement its caller
 * prepared. read_settings reports errors, and load_settings turns them into an empty map. A stored
 * host is used only if it has the form of a host with an optional port, since schedule_host's text
 * goes straight into a URL; otherwise the default applies.
 */
#include <cctype>

#include "database/settings_rows.hpp"
#include "database/sql_text.hpp"
#include "database/station_db.hpp"

namespace StationDb {
namespace {

// The cast is needed because std::isalnum is undefined for negative values, which non-ASCII bytes
// have where char is signed.
bool is_host_name_char(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '-' || c == '.';
}

bool is_address_char(char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) || c == ':' || c == '.';
}

// A host name, a dotted address or a bracketed IPv6 address, then an optional ":port".
bool is_host_with_port(std::string_view text) {
    std::size_t host_end = 0;
    if (!text.empty() && text.front() == '[') {
        host_end = text.find(']');
        // Position 1 means "[]", an address with nothing in it. For "[::1]:80" the bracket is at
        // 4, the address is "::1" and ":80" remains.
        if (host_end == std::string_view::npos || host_end == 1) return false;
        for (char c : text.substr(1, host_end - 1))
            if (!is_address_char(c)) return false;
        ++host_end;
    } else {
        while (host_end < text.size() && is_host_name_char(text[host_end])) ++host_end;
        if (host_end == 0 || text.front() == '-' || text.front() == '.') return false;
    }
    const std::string_view rest = text.substr(host_end);
    if (rest.empty()) return true;
    // A colon and one to five digits: the port cannot exceed 99999 before the range test, so the
    // sum below does not overflow. A path or a space after the host is refused here.
    if (rest.front() != ':' || rest.size() < 2 || rest.size() > 6) return false;
    unsigned port = 0;
    for (char c : rest.substr(1)) {
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
        port = port * 10 + static_cast<unsigned>(c - '0');
    }
    return port >= 1 && port <= 65535;
}

std::string host_setting(const char* key, const char* fallback) {
    auto connection = open_connection();
    if (!connection) return fallback;
    auto statement = connection.value().prepare("SELECT value FROM settings WHERE key = ?1");
    if (!statement || !statement.value().bind_text(1, key) || statement.value().step() != Statement::Step::Row)
        return fallback;
    auto host = statement.value().text(0);
    if (!host || !is_host_with_port(*host)) return fallback;
    return *host;
}

}  // namespace

Status upsert_setting(Statement& upsert, std::string_view key, std::string_view value) {
    Status written = upsert.bind_text(1, key);
    if (written) written = upsert.bind_text(2, value);
    if (written) written = upsert.run();
    // Done after a failure too, so that the next pair starts with a statement that is rewound and
    // has no old bindings.
    upsert.reset();
    return written;
}

Result<SettingsMap> read_settings() {
    auto connection = open_connection();
    if (!connection) return Error{connection.error()};
    auto statement = connection.value().prepare("SELECT key, value FROM settings");
    if (!statement) return Error{statement.error()};
    SettingsMap settings;
    Statement::Step step;
    while ((step = statement.value().step()) == Statement::Step::Row) {
        auto key = statement.value().text(0);
        auto value = statement.value().text(1);
        // Rows whose key or value is not stored as text are skipped.
        if (key && value) settings.insert_or_assign(std::move(*key), std::move(*value));
    }
    // An error partway discards the rows read so far, so a partial map is not mistaken for the
    // full settings.
    if (step == Statement::Step::Error) return Error{connection.value().error_text()};
    return settings;
}

SettingsMap load_settings() {
    auto settings = read_settings();
    return settings ? std::move(settings).value() : SettingsMap{};
}

Status save_settings(const SettingsPairs& pairs) {
    auto connection = open_connection();
    if (!connection) return Error{connection.error()};
    auto transaction = Transaction::begin(connection.value());
    if (!transaction) return Error{transaction.error()};
    {
        // The block ends the statement's life before the commit. Returning from inside it leaves
        // the transaction uncommitted, and its destructor undoes the pairs already written.
        auto upsert = connection.value().prepare(Sql::upsert_setting);
        if (!upsert) return Error{upsert.error()};
        for (const auto& [key, value] : pairs)
            if (Status written = upsert_setting(upsert.value(), key, value); !written) return written;
    }
    return transaction.value().commit();
}

std::string schedule_host() {
    return host_setting("eibi_host", "www.eibispace.de");
}

std::string search_host() {
    return host_setting("search_host", "www.google.com");
}

}  // namespace StationDb
