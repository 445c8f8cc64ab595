// Starting the schedule download from the application: its texts reach the status line.
#include "app_fixture.hpp"

#include <thread>

#include "app/pump.hpp"
#include "loopback_socket.hpp"

using DownloadTest = AppTest;

TEST_F(DownloadTest, ProgressTextsReachTheStatusLine) {
    // Bound, never listening: connections to it are refused.
    const LoopbackSocket refusing = LoopbackSocket::bound();
    StationDb::initialize_database();
    ASSERT_TRUE(StationDb::save_settings({{"eibi_host", "127.0.0.1:" + std::to_string(refusing.port())}}));
    RadioApp app(no_ports());
    app.start_schedule_download();
    ASSERT_TRUE(app.status_rx);

    std::vector<std::string> seen;
    const auto deadline = Clock::now() + std::chrono::seconds(30);
    while (Clock::now() < deadline && (seen.empty() || seen.back().rfind("Erreur", 0) != 0)) {
        const std::string before = app.status_text;
        pump(app, Clock::now());
        if (app.status_text != before) seen.push_back(app.status_text);
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0], "Téléchargement de la base EiBi (A26)...");
    EXPECT_EQ(seen[1].rfind("Erreur réseau : ", 0), 0u) << seen[1];
    EXPECT_TRUE(app.status_rx);  // stays installed: the download is offered once per run
}
