#include "database/station_lookup.hpp"

#include <limits>
#include <optional>
#include <string>

#include "database/number_text.hpp"
#include "database/sql_text.hpp"
#include "database/sqlite_connection.hpp"
#include "database/station_rows.hpp"

namespace {

constexpr std::uint64_t near_half_width = 2'000;
constexpr std::uint64_t search_half_width = 10'000;
constexpr std::uint64_t browse_half_width = 100'000;
constexpr std::int64_t search_limit = 50;
constexpr std::int64_t no_limit = -1;  // SQLite reads a negative LIMIT as none

struct TextSearch {
    std::string text;
    std::int64_t data_version = 0;
    std::vector<EibiStation> stations;
};

}  // namespace

struct StationLookup::Prepared {
    Connection connection;
    Statement window;        // ?1 <= frequency <= ?2, the first ?3 by frequency
    Statement by_name;       // station LIKE ?1, the first ?2 by frequency
    Statement data_version;  // changes whenever another connection commits
    bool failed = false;     // a step failed: the next lookup opens the database anew
    std::optional<TextSearch> last_text_search;

    // Entries within centre +- half_width (saturating), the first `limit` of them (negative: all).
    std::vector<EibiStation> stations_around(std::uint64_t centre, std::uint64_t half_width, std::int64_t limit);
    std::vector<EibiStation> search_by_text(std::string_view text);
    std::vector<EibiStation> find_by_text(std::string_view text);
    std::optional<std::int64_t> read_data_version();
    template <typename Bind>
    std::vector<EibiStation> run(Statement& query, Bind bind);
};

StationLookup::StationLookup() = default;
StationLookup::~StationLookup() = default;

std::vector<EibiStation> StationLookup::stations_near(std::uint64_t frequency) {
    Prepared* lookups = prepared();
    if (lookups == nullptr) return {};
    return lookups->stations_around(frequency, near_half_width, no_limit);
}

std::vector<EibiStation> StationLookup::search_stations(std::string_view text, std::uint64_t frequency) {
    Prepared* lookups = prepared();
    if (lookups == nullptr) return {};
    if (StationDb::trim_white_space(text).empty())
        return lookups->stations_around(frequency, browse_half_width, search_limit);
    return lookups->search_by_text(text);
}

StationLookup::Prepared* StationLookup::prepared() {
    // A file deleted or replaced under its name: the kept connection would go on reading the old one.
    if (prepared_ && (prepared_->failed || prepared_->connection.file_moved())) prepared_.reset();
    if (prepared_) return prepared_.get();

    // Creating memories.db is initialize_database's work, not a lookup's.
    auto connection = StationDb::open_connection(StationDb::IfMissing::fail);
    if (!connection) return nullptr;
    const std::string select = StationDb::Sql::select_stations;
    auto window = connection.value().prepare(
        (select + " WHERE frequency >= ?1 AND frequency <= ?2 ORDER BY frequency ASC LIMIT ?3").c_str());
    auto by_name = connection.value().prepare((select + " WHERE station LIKE ?1 ORDER BY frequency ASC LIMIT ?2").c_str());
    auto data_version = connection.value().prepare("PRAGMA data_version");
    if (!window || !by_name || !data_version) return nullptr;
    prepared_ = std::make_unique<Prepared>(std::move(connection).value(), std::move(window).value(),
                                           std::move(by_name).value(), std::move(data_version).value());
    return prepared_.get();
}

std::vector<EibiStation> StationLookup::Prepared::stations_around(std::uint64_t centre, std::uint64_t half_width,
                                                                  std::int64_t limit) {
    const std::uint64_t max = std::numeric_limits<std::uint64_t>::max();
    const std::uint64_t low = centre > half_width ? centre - half_width : 0;
    const std::uint64_t high = centre > max - half_width ? max : centre + half_width;
    return run(window, [&](Statement& query) {
        return query.bind_unsigned(1, low) && query.bind_unsigned(2, high) && query.bind_integer(3, limit);
    });
}

// A search by text finds the same rows at every frequency, yet each tuning step asks for it again:
// its rows are kept until the text changes or another connection commits, which spares a scan of
// the whole table at each step while a name is searched.
std::vector<EibiStation> StationLookup::Prepared::search_by_text(std::string_view text) {
    // Read before searching: a commit landing in between only makes the next step search again.
    const std::optional<std::int64_t> version = read_data_version();
    if (version && last_text_search && last_text_search->data_version == *version && last_text_search->text == text)
        return last_text_search->stations;
    std::vector<EibiStation> stations = find_by_text(text);
    if (version && !failed) last_text_search = TextSearch{std::string(text), *version, stations};
    return stations;
}

std::vector<EibiStation> StationLookup::Prepared::find_by_text(std::string_view text) {
    if (const auto kilohertz = StationDb::parse_decimal_float(text))
        return stations_around(StationDb::hertz_from_kilohertz(*kilohertz), search_half_width, search_limit);
    // The operator's % and _ act as LIKE wildcards; the text is bound, never spliced into SQL.
    std::string pattern = "%";
    pattern.append(text).push_back('%');
    return run(by_name, [&](Statement& query) {
        return query.bind_text(1, pattern) && query.bind_integer(2, search_limit);
    });
}

std::optional<std::int64_t> StationLookup::Prepared::read_data_version() {
    std::optional<std::int64_t> version;
    if (data_version.step() == Statement::Step::Row) version = data_version.integer(0);
    data_version.reset();
    return version;
}

// A binding that fails (a bound beyond SQLite's integers) gives an empty list and keeps the
// connection. An error while stepping keeps the rows read so far and marks the connection failed.
template <typename Bind>
std::vector<EibiStation> StationLookup::Prepared::run(Statement& query, Bind bind) {
    std::vector<EibiStation> stations;
    Statement::Step step = Statement::Step::Done;
    if (bind(query))
        while ((step = query.step()) == Statement::Step::Row)
            if (auto station = StationDb::read_station(query)) stations.push_back(std::move(*station));
    // No read transaction may outlive the lookup: it would hide what other connections commit
    // and hold back the checkpoints of their log.
    query.reset();
    if (step == Statement::Step::Error) failed = true;
    return stations;
}
