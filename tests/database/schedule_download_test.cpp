/*
 * Runs the schedule download from start to finish against a local server and checks the messages
 * sent, the repaints asked for and the rows left in the eibi table. The fixture points the saved
 * host setting at that server and puts two old rows in the table, so a test can tell a replaced
 * table from an untouched one. Most tests run the download on their own thread and drain the
 * channel afterwards. Two run it on another thread, to check the start function and reading during
 * an import.
 */
#include <chrono>
#include <future>
#include <thread>

#include "database/schedule_download.hpp"
#include "database/station_lookup.hpp"
#include "local_http_server.hpp"
#include "storage_test_support.hpp"

namespace {

// The literal is cut in two because a hex escape takes in every hex digit that follows: without
// the cut, the "c" of "chargement" would become part of \xA9. The other split literals here have
// the same reason.
const std::string downloading = "T\xC3\xA9l\xC3\xA9" "chargement de la base EiBi (A26)...";
const std::string importing = "Importation dans SQLite (Transaction)...";

struct DownloadOutcome {
    std::vector<std::string> messages;
    int repaints = 0;
};

class ScheduleDownloadTest : public StorageTest {
protected:
    // The base set-up runs first, and initialize_database() must create the eibi table before rows
    // can go into it.
    void SetUp() override {
        StorageTest::SetUp();
        StationDb::initialize_database();
        run_sql("INSERT INTO eibi (frequency, station, time, language, target) VALUES "
                "(1000, 'Old station', '0000-2400', 'E', 'Eu'), (2000, 'Old station', '0000-2400', 'E', 'Eu')");
    }

    // Returns void because the ASSERT macros need it. A failed one only leaves this function, so
    // callers that go on to download have to check for it.
    static void point_at(const std::string& host) {
        ASSERT_TRUE(StationDb::save_settings({{"eibi_host", host}}).ok());
        // A host that would not be taken falls back to the public server: never let a test go there.
        ASSERT_EQ(StationDb::schedule_host(), host);
    }

    static DownloadOutcome download_from(const std::string& host, ScheduleDownloadOptions options = {}) {
        point_at(host);
        // Stops here if the host was not accepted, since the download would otherwise go to the
        // fallback server.
        if (::testing::Test::HasFatalFailure()) return {};
        auto [sender, receiver] = make_channel<std::string>();
        DownloadOutcome outcome;
        // This call returns only when the download is over, so the loop below finds all its
        // messages already queued.
        StationDb::download_schedule_with(options, std::move(sender), [&] { ++outcome.repaints; });
        while (auto message = receiver.try_receive()) outcome.messages.push_back(std::move(*message));
        return outcome;
    }

    // Joins each row into one string, in order of insertion. In SQL a NULL in any column would
    // make the whole string NULL.
    static std::vector<std::string> stored_rows() {
        return query_column("SELECT frequency || '|' || station || '|' || time || '|' || language || '|' || target "
                            "FROM eibi ORDER BY id");
    }

    // Must match the rows inserted in SetUp(), written in the format of stored_rows().
    static const std::vector<std::string>& old_rows() {
        static const std::vector<std::string> rows{"1000|Old station|0000-2400|E|Eu", "2000|Old station|0000-2400|E|Eu"};
        return rows;
    }
};

std::string real_schedule() {
    const std::string bytes = read_bytes(KESTRIN_EIBI_SAMPLE);
    // ADD_FAILURE can be used in a function that returns a value, unlike ASSERT. The test is
    // marked as failed and goes on with an empty body.
    if (bytes.empty()) ADD_FAILURE() << "missing schedule sample " << KESTRIN_EIBI_SAMPLE;
    return bytes;
}

TEST_F(ScheduleDownloadTest, RealScheduleReplacesTheTable) {
    LocalHttpServer server({200, real_schedule()});

    const DownloadOutcome outcome = download_from(server.host());

    EXPECT_EQ(outcome.messages,
              (std::vector<std::string>{downloading, importing, "Succ\xC3\xA8s ! 9391 stations enregistr\xC3\xA9" "es."}));
    // One repaint for each message.
    EXPECT_EQ(outcome.repaints, 3);
    EXPECT_EQ(count_rows("eibi"), 9391);
    // The import replaces the table rather than adding to it.
    EXPECT_EQ(count_rows("eibi WHERE station = 'Old station'"), 0);
    // Latin-1 accents arrive as UTF-8.
    EXPECT_EQ(query_column("SELECT frequency || '|' || station FROM eibi WHERE frequency = 690000"),
              (std::vector<std::string>{"690000|R\xC3\xA1" "dio Clube do Par\xC3\xA1"}));
    EXPECT_EQ(count_rows("eibi WHERE instr(station, 'R\xC3\xA1" "dio') > 0"), 58);
    // These bytes are U+FFFD, the replacement character, which would show that some accent was not
    // decoded.
    EXPECT_EQ(count_rows("eibi WHERE instr(station || time || language || target, '\xEF\xBF\xBD') > 0"), 0);
    // Fractional kilohertz and the first and last rows.
    EXPECT_EQ(query_column("SELECT frequency FROM eibi ORDER BY id LIMIT 1"), (std::vector<std::string>{"16300"}));
    // Cuts the request head at its first line break, leaving the request line.
    EXPECT_EQ(server.last_request().substr(0, server.last_request().find("\r\n")), "GET /dx/sked-a26.csv HTTP/1.1");
    EXPECT_NE(server.last_request().find("User-Agent: Orvane-Kestrin/14.51.0"), std::string::npos);
}

TEST_F(ScheduleDownloadTest, LineRules) {
    // Columns count from 0: frequency in kHz is 0, time 1, station 4, language 5 and target 6, so
    // a row needs at least seven. The line with six is skipped, as are blank lines, those starting
    // with "kHz" and those whose frequency is not a number.
    const std::string body =
        "kHz:75;Time(UTC):93;Days:59;ITU:49;Station:201;Lng:49;Target:62;Remarks:135;P:35;Start:60;Stop:60;\r\n"
        "6070.5;0000-2400;;D;Channel 292;G;WEu;;1;;\n"
        "\n"
        " \t \r\n"
        "7000;0100-0200;;X;Six columns;E\n"
        "abc;0000-2400;;D;Not a number;E;Eu\n"
        "kHzz;0000-2400;;D;Header-like;E;Eu\n"
        " 6070 ; 1200-1300 ;;D; Padded ;G; Eu \r\n"
        "1e20;0000-2400;;D;Beyond SQLite;E;Eu\n"
        "-3;0000-2400;;D;Negative;E;Eu\n"
        "9400;2330-0450;;ROU;R\xE1" "dio;R;Eu\r\n"
        "9401;0000-0100;;ROU;No final line feed;R;CRLF\r";
    LocalHttpServer server({200, body});

    const DownloadOutcome outcome = download_from(server.host());

    // Every line that reached insertion counts, the one SQLite refused included.
    EXPECT_EQ(outcome.messages.back(), "Succ\xC3\xA8s ! 6 stations enregistr\xC3\xA9" "es.");
    // Frequencies are stored in hertz, so 6070.5 becomes 6070500, and the negative one is stored
    // as 0. Of the six rows counted, 1e20 is too large for SQLite's integers, which leaves five.
    // Columns lose their outer spaces, and the last line needs no line feed.
    EXPECT_EQ(stored_rows(), (std::vector<std::string>{
                                 "6070500|Channel 292|0000-2400|G|WEu",
                                 "6070000|Padded|1200-1300|G|Eu",
                                 "0|Negative|0000-2400|E|Eu",
                                 "9400000|R\xC3\xA1" "dio|2330-0450|R|Eu",
                                 "9401000|No final line feed|0000-0100|R|CRLF",
                             }));
}

TEST_F(ScheduleDownloadTest, FailuresLeaveTheTableAlone) {
    struct Case {
        const char* name;
        CannedReply reply;
        std::string expected_start;
    };
    // Five times the limit of 1000 bytes set below, so both oversized cases exceed it, whether the
    // length is announced or not.
    const std::string oversized(5000, 'x');
    // The redirect points back to the path being downloaded, so the server sends it again until
    // the limit of five is passed. The body that breaks off holds one complete row, which shows
    // that even usable lines are dropped when the transfer is incomplete.
    const std::vector<Case> cases{
        {"not found", {404, "Not Found"}, "Erreur r\xC3\xA9seau : The requested URL returned error: 404"},
        {"announced oversized body", {200, oversized}, "Erreur r\xC3\xA9seau : Maximum file size exceeded"},
        {"unannounced oversized body", {200, oversized, CannedReply::Length::Missing},
         "Erreur r\xC3\xA9seau : Maximum file size exceeded"},
        {"redirect loop", {302, "", CannedReply::Length::Exact, "/dx/sked-a26.csv"},
         "Erreur r\xC3\xA9seau : Maximum (5) redirects followed"},
        {"body broken off", {200, "9400;0000-0100;;ROU;Cut;R;Eu\n", CannedReply::Length::Overstated},
         "Erreur lors de la lecture des donn\xC3\xA9" "es r\xC3\xA9seau."},
    };
    for (const Case& c : cases) {
        LocalHttpServer server(c.reply);
        ScheduleDownloadOptions options;
        options.http.max_body_bytes = 1000;

        const DownloadOutcome outcome = download_from(server.host(), options);

        // Exactly two messages: the import message is missing because the download failed before
        // that step.
        ASSERT_EQ(outcome.messages.size(), 2u) << c.name;
        EXPECT_EQ(outcome.messages[0], downloading);
        // Only the start is compared, as the rest of the text may vary.
        EXPECT_EQ(outcome.messages[1].substr(0, c.expected_start.size()), c.expected_start) << c.name;
        EXPECT_EQ(outcome.repaints, 2);
        EXPECT_EQ(stored_rows(), old_rows()) << c.name;
    }
}

TEST_F(ScheduleDownloadTest, RefusedConnectionIsANetworkError) {
    // The port stays bound while this object lives, so no other program can start listening there
    // during the test.
    RefusingPort port;
    const DownloadOutcome outcome = download_from(port.host());
    const std::string expected_start =
        "Erreur r\xC3\xA9seau : Failed to connect to 127.0.0.1 port " + port.host().substr(port.host().find(':') + 1);
    ASSERT_EQ(outcome.messages.size(), 2u);
    EXPECT_EQ(outcome.messages[1].rfind(expected_start, 0), 0u) << outcome.messages[1];
    EXPECT_EQ(stored_rows(), old_rows());
}

TEST_F(ScheduleDownloadTest, SilentServerHitsTheTimeOut) {
    LocalHttpServer server({200, "never sent"});
    // The request is read but not answered, which leaves the client waiting until its own limit of
    // 300 ms. The server's destructor later frees the held answer.
    server.hold();
    ScheduleDownloadOptions options;
    options.http.total_timeout_ms = 300;

    const DownloadOutcome outcome = download_from(server.host(), options);

    ASSERT_EQ(outcome.messages.size(), 2u);
    EXPECT_EQ(outcome.messages[1].rfind("Erreur r\xC3\xA9seau : Operation timed out after ", 0), 0u) << outcome.messages[1];
    EXPECT_EQ(stored_rows(), old_rows());
}

TEST_F(ScheduleDownloadTest, CarriesOnWhenNobodyListens) {
    LocalHttpServer server({200, "kHz\n6070;0000-2400;;D;Channel 292;G;WEu\n"});
    point_at(server.host());
    int repaints = 0;
    {
        // The pair is kept whole so that each half can be moved out separately: the receiver is
        // destroyed before the download starts, and the sender is handed over.
        auto channel = make_channel<std::string>();
        Sender<std::string> sender = std::move(channel.first);
        { auto dropped = std::move(channel.second); }
        StationDb::download_schedule_with({}, std::move(sender), [&] { ++repaints; });
    }
    // No message could be delivered, so no repaint was asked for, yet the import still ran to its
    // end.
    EXPECT_EQ(repaints, 0);
    EXPECT_EQ(stored_rows(), (std::vector<std::string>{"6070000|Channel 292|0000-2400|G|WEu"}));
}

TEST_F(ScheduleDownloadTest, StartRunsTheDownloadOnItsOwnThread) {
    LocalHttpServer server({200, "kHz\n6070;0000-2400;;D;Channel 292;G;WEu\n"});
    point_at(server.host());
    auto [sender, receiver] = make_channel<std::string>();
    // Atomic because the callback runs on the download's thread while the count is read on this
    // one.
    std::atomic<int> repaints = 0;

    ASSERT_TRUE(StationDb::start_schedule_download(std::move(sender), [&] { ++repaints; }));

    std::vector<std::string> messages;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // The sender is gone once the download has finished with it, so draining after this loop
    // misses no message. The deadline turns a stuck download into a failed comparison instead of
    // an endless wait.
    while (!receiver.senders_gone() && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    while (auto message = receiver.try_receive()) messages.push_back(std::move(*message));
    EXPECT_EQ(messages, (std::vector<std::string>{downloading, importing,
                                                  "Succ\xC3\xA8s ! 1 stations enregistr\xC3\xA9" "es."}));
    EXPECT_EQ(repaints, 3);
}

TEST_F(ScheduleDownloadTest, LookupsKeepReadingTheOldTableDuringTheImport) {
    LocalHttpServer server({200, real_schedule()});
    point_at(server.host());
    std::promise<void> inside;
    std::promise<void> resume;
    std::shared_future<void> resumed = resume.get_future().share();
    ScheduleDownloadOptions options;
    // Runs on the download's thread with the new rows written but not committed. It reports that
    // this point is reached, then blocks there until the test allows the commit.
    options.before_commit = [&] {
        inside.set_value();
        resumed.wait();
    };
    auto channel = make_channel<std::string>();
    std::thread download([&options, sender = std::move(channel.first)]() mutable {
        StationDb::download_schedule_with(options, std::move(sender), {});
    });

    // One lookup object throughout, its connection kept open across the commit as the
    // interface keeps it.
    StationLookup lookup;
    // The result is kept in a variable instead of asserted here: leaving the test now would
    // destroy a thread that has not been joined, which ends the program. The assertion follows
    // after the join.
    const bool reached = inside.get_future().wait_for(std::chrono::seconds(60)) == std::future_status::ready;
    if (reached) {
        // Both old rows, at 1000 and 2000, are still found although the open transaction has
        // already replaced them.
        EXPECT_EQ(lookup.stations_near(1000).size(), 2u);
        EXPECT_EQ(lookup.search_stations("", 1000).size(), 2u);
        EXPECT_EQ(lookup.search_stations("Old", 0).size(), 2u);
    }
    // Given whether or not the hook was reached, so that the join below cannot wait on a download
    // still blocked in it.
    resume.set_value();
    download.join();

    ASSERT_TRUE(reached);
    EXPECT_EQ(count_rows("eibi"), 9391);
    // The same lookup object now sees the committed table, so it does not hold on to its earlier
    // view.
    EXPECT_TRUE(lookup.stations_near(1000).empty());
    EXPECT_TRUE(lookup.search_stations("Old station", 0).empty());
    EXPECT_EQ(lookup.search_stations("", 6'070'000).size(), 50u);
}

using ScheduleImportTest = StorageTest;

// This suite uses the plain storage fixture and never calls initialize_database(), which is why
// the table is absent.
TEST_F(ScheduleImportTest, ReportsWhatBlocksTheImport) {
    // No eibi table: nothing could be stored, so success would be a lie.
    EXPECT_EQ(StationDb::import_schedule_text("6070;0000-2400;;D;Channel 292;G;WEu\n", {}),
              "Erreur de transaction SQLite.");

    // A directory under the database's name cannot be opened as a file, so the import fails before
    // any transaction and gives the same message as for a locked database. The file must go first,
    // or the directory could not be created.
    std::filesystem::remove("memories.db");
    std::filesystem::create_directory("memories.db");
    EXPECT_EQ(StationDb::import_schedule_text("6070;0000-2400;;D;Channel 292;G;WEu\n", {}),
              "Erreur : memories.db verrouill\xC3\xA9.");
}

}  // namespace
