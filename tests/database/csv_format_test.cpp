#include <gtest/gtest.h>

#include "database/csv_format.hpp"

namespace {

using Fields = std::vector<std::string>;

TEST(CsvFormat, EscapesOnlyFieldsThatNeedIt) {
    const std::pair<std::string, std::string> cases[] = {
        {"", ""},
        {"plain text", "plain text"},
        {"a;b", "\"a;b\""},
        {"say \"hi\"", "\"say \"\"hi\"\"\""},
        {"line\nbreak", "\"line\nbreak\""},
        {"carriage\rreturn", "\"carriage\rreturn\""},
        {"\xF0\x9F\x93\xBB RADIODIFFUSION (SWL)", "\xF0\x9F\x93\xBB RADIODIFFUSION (SWL)"},
    };
    for (const auto& [text, written] : cases) EXPECT_EQ(StationDb::escape_csv_field(text), written) << text;
}

TEST(CsvFormat, SplitsFieldsWithQuoting) {
    const std::pair<std::string, Fields> cases[] = {
        {"", {""}},
        {"a;b;c;", {"a", "b", "c", ""}},
        {"\"x;y\";z", {"x;y", "z"}},
        {"\"say \"\"hi\"\"\";2", {"say \"hi\"", "2"}},
        {"\"a\"\";b\"", {"a\";b"}},  // a doubled quote keeps the quoting open
        {"ab\"c;d\"e;f", {"abc;de", "f"}},  // a quote opens and closes quoting mid-field
        {"\"\"", {""}},
        {"\"unclosed;to the end", {"unclosed;to the end"}},
        {"\xC3\xA9t\xC3\xA9;\xE2\x9C\x88\xEF\xB8\x8F", {"\xC3\xA9t\xC3\xA9", "\xE2\x9C\x88\xEF\xB8\x8F"}},
        {" spaced ; kept ", {" spaced ", " kept "}},
    };
    for (const auto& [line, fields] : cases) EXPECT_EQ(StationDb::split_csv_line(line), fields) << line;
}

TEST(CsvFormat, RecordsSkipTheHeaderAndKeepQuotedLineBreaks) {
    using Records = std::vector<std::string_view>;
    const std::pair<std::string, Records> cases[] = {
        {"", {}},
        {"header only", {}},
        {"header\n", {}},
        {"header\na\r\nb\n", {"a", "b"}},
        {"header\na\nlast without line feed", {"a", "last without line feed"}},
        {"header\n\nempty before\n", {"", "empty before"}},
        {"\"odd \" \" header\na\n", {"a"}},  // the header is dropped unread, quotes and all
        {"\xEF\xBB\xBFkey;value\nk;v\n", {"k;v"}},
        {"h\n\"two\r\nlines\";x\r\ny\n", {"\"two\r\nlines\";x", "y"}},
        {"h\n\"a \"\"q\"\"\nb\";c\nd\n", {"\"a \"\"q\"\"\nb\";c", "d"}},  // doubled quotes stay inside
        {"h\n\"ends\nthe file\"", {"\"ends\nthe file\""}},
    };
    for (const auto& [text, records] : cases) EXPECT_EQ(StationDb::csv_records_after_header(text), records) << text;
}

// A quote typed by hand must not swallow the lines after it: only a field that opens with a
// quote, closed by a quote that ends a field further on, runs past its line.
TEST(CsvFormat, StrayQuotesStayOnTheirLine) {
    using Records = std::vector<std::string_view>;
    const std::pair<std::string, Records> cases[] = {
        {"h\nCat;Antenne 12\" verticale;7100000;AM\nCat;Dip\u00f4le;7000000;AM\nCat;\"a;b\";1;AM\n",
         {"Cat;Antenne 12\" verticale;7100000;AM", "Cat;Dip\u00f4le;7000000;AM", "Cat;\"a;b\";1;AM"}},
        {"h\n\"never closed;1\nnext;2\n", {"\"never closed;1", "next;2"}},
        {"h\n\"open\nnext;\"mid\"field;3\n", {"\"open", "next;\"mid\"field;3"}},  // next quote ends no field
        {"h\na;b\"c\nd;\"e\nf\";g\n", {"a;b\"c", "d;\"e\nf\";g"}},
    };
    for (const auto& [text, records] : cases) EXPECT_EQ(StationDb::csv_records_after_header(text), records) << text;
}

}  // namespace
