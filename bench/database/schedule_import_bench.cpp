// Rows per second of the schedule import, against the same rows inserted by the sqlite3
// command-line shell in one transaction.
#include <cstdio>
#include <iostream>
#include <sstream>

#include "bench_support.hpp"
#include "database/schedule_download.hpp"
#include "database/station_db.hpp"
#include "database/text_encoding.hpp"

namespace {

// An odd count gives median() a true middle run, index 2 of the five sorted times.
constexpr int runs = 5;

// A quote inside the text is doubled, as SQL asks, so it does not end the literal: O'Brien becomes
// 'O''Brien'.
std::string sql_text_literal(const std::string& text) {
    std::string literal = "'";
    for (char c : text) {
        if (c == '\'') literal.push_back('\'');
        literal.push_back(c);
    }
    return literal + "'";
}

// The stored rows as one shell script: BEGIN, DELETE, one INSERT per row, COMMIT.
std::string shell_script_of_stored_rows(std::size_t& rows) {
    std::ostringstream script;
    // Emptying the table inside the transaction lets each run of the script begin from the same
    // state, instead of adding another copy of the rows.
    script << "BEGIN;\nDELETE FROM eibi;\n";
    auto connection = StationDb::open_connection();
    auto select = connection.value().prepare("SELECT frequency, station, time, language, target FROM eibi");
    rows = 0;
    while (select.value().step() == Statement::Step::Row) {
        // Column 0 is written bare as a number; columns 1 to 4 are text and go through
        // sql_text_literal.
        script << "INSERT INTO eibi (frequency, station, time, language, target) VALUES ("
               << *select.value().integer(0);
        for (int column = 1; column <= 4; ++column) script << ", " << sql_text_literal(*select.value().text(column));
        script << ");\n";
        ++rows;
    }
    script << "COMMIT;\n";
    return script.str();
}

}  // namespace

int main(int argc, char** argv) {
    // Read before the working directory changes, so that a relative path on the command line still
    // resolves.
    const std::string bytes = read_whole_file(schedule_sample_path(argc, argv));
    ScopedWorkDirectory directory;
    StationDb::initialize_database();

    std::string text;
    std::vector<double> decode_times;
    for (int i = 0; i < runs; ++i)
        decode_times.push_back(seconds_taken([&] { text = StationDb::decode_utf8_or_windows_1252(bytes); }));

    std::string outcome;
    std::vector<double> import_times;
    for (int i = 0; i < runs; ++i)
        import_times.push_back(seconds_taken([&] { outcome = StationDb::import_schedule_text(text, {}); }));

    std::size_t rows = 0;
    // Has to follow the imports: the script is made from the rows they stored, so both sides are
    // timed on the same data, and rows serves as the count for both rates.
    const std::string script = shell_script_of_stored_rows(rows);
    {
        // The temporary stream closes at the end of the statement, so the whole script is on disk
        // before the shell reads it.
        std::ofstream("rows.sql") << script;
    }
    std::vector<double> shell_times;
    for (int i = 0; i < runs; ++i)
        shell_times.push_back(seconds_taken([] {
            // The time includes starting the shell and parsing the SQL text. A non-zero exit
            // throws, so a failed run never enters the median.
            if (std::system("sqlite3 memories.db < rows.sql") != 0) throw std::runtime_error("sqlite3 shell failed");
        }));

    const double ours = median(import_times);
    const double shell = median(shell_times);
    // The row count cancels out of the ratio, which leaves shell time over import time: 0.3 s
    // against 0.2 s gives 1.5, the import being the faster.
    std::cout << "schedule file: " << bytes.size() << " bytes, " << rows << " rows stored (" << outcome << ")\n"
              << "decode (Windows-1252 to UTF-8), median of " << runs << ": " << median(decode_times) * 1e3 << " ms\n"
              << "import (parse + one transaction), median of " << runs << ": " << ours * 1e3 << " ms, "
              << static_cast<long>(rows / ours) << " rows/s\n"
              << "sqlite3 shell, same rows in one transaction, median of " << runs << ": " << shell * 1e3 << " ms, "
              << static_cast<long>(rows / shell) << " rows/s\n"
              << "ratio (import rows/s / shell rows/s): " << shell / ours << "\n";
    return 0;
}
