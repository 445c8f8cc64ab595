/*
 * Helpers that let the storage tests look at memories.db from outside the functions under test.
 * Each call opens its own connection and so sees only what has been committed; the counting,
 * dumping and checking helpers are all built on query_column.
 */
#include "storage_test_support.hpp"

// An ASSERT leaves only this function: the test is marked as failed, but its next lines still run.
void run_sql(const std::string& sql) {
    auto connection = StationDb::open_connection();
    ASSERT_TRUE(connection.ok()) << connection.error();
    Status done = connection.value().execute(sql.c_str());
    ASSERT_TRUE(done.ok()) << sql << ": " << done.error();
}

std::vector<std::string> query_column(const std::string& sql) {
    std::vector<std::string> values;
    auto connection = StationDb::open_connection();
    if (!connection) {
        // ASSERT needs a function returning void, so the failure is recorded by hand and an empty
        // list returned.
        ADD_FAILURE() << connection.error();
        return values;
    }
    auto statement = connection.value().prepare(sql.c_str());
    if (!statement) {
        ADD_FAILURE() << sql << ": " << statement.error();
        return values;
    }
    while (statement.value().step() == Statement::Step::Row) {
        if (auto number = statement.value().integer(0)) values.push_back(std::to_string(*number));
        else values.push_back(statement.value().text(0).value_or("NULL"));
    }
    return values;
}

std::int64_t count_rows(const std::string& table) {
    const auto counted = query_column("SELECT COUNT(*) FROM " + table);
    // -1 can never equal a real count, so a failed query does not pass for an empty table.
    return counted.size() == 1 ? std::stoll(counted[0]) : -1;
}

std::vector<std::string> table_rows(const std::string& table) {
    std::string columns;
    // For settings this builds quote(key) || ';' || quote(value). Without quote(), a single NULL
    // would turn the whole row into NULL.
    for (const std::string& column : query_column("SELECT name FROM pragma_table_info('" + table + "')"))
        columns += (columns.empty() ? "quote(" : " || ';' || quote(") + column + ")";
    return query_column("SELECT " + columns + " FROM " + table + " ORDER BY rowid");
}

std::string integrity_check() {
    std::string answer;
    // A damaged file yields one row per problem. Joined together they differ from "ok" and show up
    // in the failure message.
    for (const std::string& line : query_column("PRAGMA integrity_check")) answer += line;
    return answer;
}
