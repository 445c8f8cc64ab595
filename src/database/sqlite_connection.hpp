#pragma once
// A thin owner of one SQLite connection and its prepared statements. Every storage operation
// opens its own connection with open_connection() and drops it before returning; only the
// schedule lookups keep one (StationLookup).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "common/result.hpp"

struct sqlite3;
struct sqlite3_stmt;

// One prepared statement with numbered parameters (?1, ?2...). Finalized when dropped.
class Statement {
public:
    explicit Statement(sqlite3_stmt* handle) : handle_(handle) {}
    Statement(Statement&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Statement& operator=(Statement&&) = delete;
    Statement(const Statement&) = delete;
    ~Statement();

    Status bind_text(int index, std::string_view text);
    Status bind_integer(int index, std::int64_t value);
    // SQLite integers are signed: a value above INT64_MAX cannot be bound and is an error.
    Status bind_unsigned(int index, std::uint64_t value);

    enum class Step { Row, Done, Error };
    Step step();
    // Steps until the statement is done; for statements that return no rows.
    Status run();
    // Makes the statement ready for the next set of bindings.
    void reset();

    // Column readers accept only values stored with that exact type: NULL, a number read as
    // text or a text read as a number all give nothing.
    std::optional<std::string> text(int column) const;
    std::optional<std::int64_t> integer(int column) const;

private:
    sqlite3_stmt* handle_;
};

class Connection {
public:
    explicit Connection(sqlite3* handle) : handle_(handle) {}
    Connection(Connection&& other) noexcept : handle_(other.handle_) { other.handle_ = nullptr; }
    Connection& operator=(Connection&&) = delete;
    Connection(const Connection&) = delete;
    ~Connection();

    // Runs one SQL statement (any rows it returns are discarded).
    Status execute(const char* sql);
    Result<Statement> prepare(const char* sql);
    std::string error_text() const;
    bool in_transaction() const;
    // Whether the latest failure was another connection holding the lock past the busy timeout.
    bool locked() const;
    // Whether the file opened has since been deleted or replaced by another one under its name
    // (a kept connection would go on reading the old file). Never true on Windows, where an open
    // database file cannot be deleted.
    bool file_moved() const;

private:
    sqlite3* handle_;
};

// A "BEGIN DEFERRED" transaction that is rolled back unless commit() succeeds.
class Transaction {
public:
    static Result<Transaction> begin(Connection& connection);
    Transaction(Transaction&& other) noexcept : connection_(other.connection_) { other.connection_ = nullptr; }
    Transaction& operator=(Transaction&&) = delete;
    Transaction(const Transaction&) = delete;
    ~Transaction();

    // On failure the transaction is rolled back (when SQLite left it open) and the error returned.
    Status commit();

private:
    explicit Transaction(Connection& connection) : connection_(&connection) {}
    void roll_back();
    Connection* connection_;
};

namespace StationDb {

enum class IfMissing { create, fail };

// Opens memories.db in the working directory, with a 5 s busy timeout and write-ahead logging
// requested. Only a failure to open is an error, a missing file too unless it may be created.
Result<Connection> open_connection(IfMissing if_missing = IfMissing::create);

}  // namespace StationDb
