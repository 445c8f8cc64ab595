#include "database/sqlite_connection.hpp"

#include <limits>

#include <sqlite3.h>

namespace {

Error statement_error(sqlite3_stmt* handle) {
    return Error{sqlite3_errmsg(sqlite3_db_handle(handle))};
}

Status bind_outcome(sqlite3_stmt* handle, int rc) {
    if (rc == SQLITE_OK) return {};
    return statement_error(handle);
}

}  // namespace

Statement::~Statement() {
    sqlite3_finalize(handle_);
}

Status Statement::bind_text(int index, std::string_view text) {
    return bind_outcome(handle_, sqlite3_bind_text64(handle_, index, text.data(), text.size(),
                                                     SQLITE_TRANSIENT, SQLITE_UTF8));
}

Status Statement::bind_integer(int index, std::int64_t value) {
    return bind_outcome(handle_, sqlite3_bind_int64(handle_, index, value));
}

Status Statement::bind_unsigned(int index, std::uint64_t value) {
    if (value > static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max()))
        return Error{"integer " + std::to_string(value) + " out of range for SQLite"};
    return bind_integer(index, static_cast<std::int64_t>(value));
}

Statement::Step Statement::step() {
    switch (sqlite3_step(handle_)) {
    case SQLITE_ROW: return Step::Row;
    case SQLITE_DONE: return Step::Done;
    default: return Step::Error;
    }
}

Status Statement::run() {
    Step outcome;
    while ((outcome = step()) == Step::Row) {
    }
    if (outcome == Step::Error) return statement_error(handle_);
    return {};
}

void Statement::reset() {
    sqlite3_reset(handle_);
    sqlite3_clear_bindings(handle_);
}

std::optional<std::string> Statement::text(int column) const {
    if (sqlite3_column_type(handle_, column) != SQLITE_TEXT) return std::nullopt;
    const auto* bytes = reinterpret_cast<const char*>(sqlite3_column_text(handle_, column));
    const int size = sqlite3_column_bytes(handle_, column);
    if (bytes == nullptr) return std::string();
    return std::string(bytes, static_cast<std::size_t>(size));
}

std::optional<std::int64_t> Statement::integer(int column) const {
    if (sqlite3_column_type(handle_, column) != SQLITE_INTEGER) return std::nullopt;
    return sqlite3_column_int64(handle_, column);
}

Connection::~Connection() {
    // SQLite folds the log into the database file only when the last connection closes, which the
    // kept lookup connection never lets the others be. Each does it here instead, without waiting
    // for anyone, so that once nobody writes memories.db alone holds every commit: a copy of it is
    // a whole backup, and a file put in its place meets no log of the old one. Not into a file
    // that was since replaced: the log beside it may already be the new file's.
    if (handle_ != nullptr && !file_moved()) {
        sqlite3_busy_timeout(handle_, 0);
        sqlite3_wal_checkpoint_v2(handle_, nullptr, SQLITE_CHECKPOINT_TRUNCATE, nullptr, nullptr);
    }
    sqlite3_close_v2(handle_);
}

Status Connection::execute(const char* sql) {
    if (sqlite3_exec(handle_, sql, nullptr, nullptr, nullptr) == SQLITE_OK) return {};
    return Error{error_text()};
}

Result<Statement> Connection::prepare(const char* sql) {
    sqlite3_stmt* handle = nullptr;
    if (sqlite3_prepare_v2(handle_, sql, -1, &handle, nullptr) != SQLITE_OK) {
        sqlite3_finalize(handle);
        return Error{error_text()};
    }
    return Statement(handle);
}

std::string Connection::error_text() const {
    return sqlite3_errmsg(handle_);
}

bool Connection::locked() const {
    return (sqlite3_extended_errcode(handle_) & 0xFF) == SQLITE_BUSY;
}

bool Connection::file_moved() const {
    int moved = 0;
    if (sqlite3_file_control(handle_, "main", SQLITE_FCNTL_HAS_MOVED, &moved) != SQLITE_OK) return false;
    return moved != 0;
}

bool Connection::in_transaction() const {
    return sqlite3_get_autocommit(handle_) == 0;
}

Result<Transaction> Transaction::begin(Connection& connection) {
    Status begun = connection.execute("BEGIN DEFERRED");
    if (!begun) return Error{begun.error()};
    return Transaction(connection);
}

Transaction::~Transaction() {
    roll_back();
}

Status Transaction::commit() {
    Connection* connection = connection_;
    connection_ = nullptr;
    Status committed = connection->execute("COMMIT");
    if (!committed && connection->in_transaction()) (void)connection->execute("ROLLBACK");
    return committed;
}

void Transaction::roll_back() {
    if (connection_ != nullptr && connection_->in_transaction()) (void)connection_->execute("ROLLBACK");
    connection_ = nullptr;
}

namespace StationDb {

Result<Connection> open_connection(IfMissing if_missing) {
    sqlite3* handle = nullptr;
    const int flags = SQLITE_OPEN_READWRITE | SQLITE_OPEN_URI | SQLITE_OPEN_NOMUTEX |
                      (if_missing == IfMissing::create ? SQLITE_OPEN_CREATE : 0);
    const int rc = sqlite3_open_v2("memories.db", &handle, flags, nullptr);
    if (rc != SQLITE_OK) {
        Error error{handle != nullptr ? sqlite3_errmsg(handle) : sqlite3_errstr(rc)};
        sqlite3_close_v2(handle);
        return error;
    }
    Connection connection(handle);
    sqlite3_busy_timeout(handle, 5000);
    // Answers with a row and fails on files that are not databases; neither matters here, and
    // the mode sticks to the file once set.
    (void)connection.execute("PRAGMA journal_mode = WAL;");
    return connection;
}

}  // namespace StationDb
