#pragma once
// The one application object: the radio's state, the subsystems around it (link, rig control,
// transmission, scope, lists and forms), and the operations that several panels share. What only
// the window knows is not here (gui/view_state.hpp).
#include <algorithm>
#include <chrono>
#include <cstdint>
#include <ctime>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/csv_actions.hpp"
#include "app/cw_keyer.hpp"
#include "app/link_session.hpp"
#include "app/memory_form.hpp"
#include "app/radio_state.hpp"
#include "app/rig_control.hpp"
#include "app/scope_state.hpp"
#include "app/web_remote.hpp"
#include "app/station_lists.hpp"
#include "app/transmission.hpp"
#include "common/url_opener.hpp"
#include "database/station_db.hpp"
#include "database/station_lookup.hpp"

using Clock = std::chrono::steady_clock;

inline constexpr const char* kVersion = "14.51.0";
inline std::uint64_t clamp_to_tunable(std::int64_t hz) {
    return static_cast<std::uint64_t>(std::clamp<std::int64_t>(hz, ic7300::kLowestHz, ic7300::kHighestHz));
}
// Readings of a value the operator changed less than this long ago are echoes of the old state.
inline constexpr auto kEchoGuard = std::chrono::milliseconds(500);
// Pause between two attempts to reopen a lost link's port.
inline constexpr auto kReconnectPause = std::chrono::seconds(2);

// What the application needs from the machine, replaceable in tests.
struct AppServices {
    std::function<std::optional<std::vector<std::string>>()> list_ports = list_serial_ports;
    std::function<std::string(const std::string&)> describe_port = serial_port_description;
    // Both schedule lookups share one kept connection, used on the interface's thread only.
    std::shared_ptr<StationLookup> station_lookup = std::make_shared<StationLookup>();
    std::function<std::vector<EibiStation>(std::uint64_t)> stations_near =
        [lookup = station_lookup](std::uint64_t frequency) { return lookup->stations_near(frequency); };
    std::function<std::vector<EibiStation>(std::string_view, std::uint64_t)> search_stations =
        [lookup = station_lookup](std::string_view text, std::uint64_t frequency) {
            return lookup->search_stations(text, frequency);
        };
    RepaintRequest repaint = [] {};
    std::function<void(const std::string&)> open_url = open_in_browser;
    // The memories table of memories.db, made with the other tables and the default memories
    // when missing; an emptied table comes back with the default memories.
    std::function<std::vector<MemoryRecord>()> load_memories = [] { return StationDb::initialize_database(); };
    // The settings table of memories.db.
    std::function<SettingsMap()> load_settings = [] { return StationDb::load_settings(); };
    std::function<Status(const SettingsPairs&)> save_settings = [](const SettingsPairs& pairs) {
        return StationDb::save_settings(pairs);
    };
    // The keyer's memories M1-M8 (the defaults where none was written) and the writing of one.
    std::function<StationDb::CwMemoryTexts()> load_cw_memories = [] {
        auto texts = StationDb::read_cw_memories(kDefaultCwMemories);
        return texts ? std::move(texts).value() : kDefaultCwMemories;
    };
    std::function<Status(std::size_t, std::string_view)> save_cw_memory = [](std::size_t slot, std::string_view text) {
        return StationDb::save_cw_memory(slot, text);
    };
    // Seconds since 1970-01-01 UTC: the schedule's clock.
    std::function<std::int64_t()> wall_seconds = [] { return static_cast<std::int64_t>(std::time(nullptr)); };
};

class RadioApp {
public:
    explicit RadioApp(AppServices services = {});

    // ---- Radio mirror -----------------------------------------------------------------------
    RadioState state;
    ScopeState scope;

    // ---- Subsystems ----------------------------------------------------------------------------
    LinkSession link;
    RigControl rig;
    WebRemote web;
    Transmission transmission;
    StationLists lists;
    MemoryForm memory_form;
    CsvForm csv;
    CwKeyer cw;

    // ---- Operator preferences --------------------------------------------------------------
    std::uint64_t vfo_step = 10;
    bool tx_lock = false;
    // A press of the space bar is holding push-to-talk: its release will end in receive.
    bool space_bar_held = false;

    // ---- Texts ---------------------------------------------------------------------------------
    std::string status_text = "Prêt (memories.db actif)";
    std::optional<Receiver<std::string>> status_rx;  // the schedule download's progress
    std::string info_text;

    // Stamped by every local change of a radio value: readings within kEchoGuard are echoes.
    Clock::time_point last_local_change = Clock::now();

    // ---- Shared operations -------------------------------------------------------------------
    // Clamps into the tunable range, stores on the active VFO, tells the radio, refreshes lists.
    void set_frequency(std::int64_t hz);
    void refresh_lookups();
    // Reads the memories table again, after any change to it.
    void reload_memories();
    // Stamps the echo guard; every local change of a radio value calls it.
    void mark_local_change() { last_local_change = Clock::now(); }
    // Sends a command when a link is up; otherwise the change stays local.
    void send_if_connected(LinkCommand command);

    // Opens a web search for a station ("{name} {kHz} kHz") in the browser.
    void search_station_on_web(std::string_view name, std::uint64_t hz) const;
    void open_in_browser(const std::string& url) const { services_.open_url(url); }

    // ---- Connection ----------------------------------------------------------------------------
    // The connect button: also ends any automatic reconnection. False when the port did not open
    // (the status line says why).
    bool connect();
    void disconnect();
    void refresh_ports();
    // A link was lost: disconnects, shows why, and schedules reopening when asked to.
    void link_lost(std::string reason);
    // Makes the reconnection attempt that is due at `now`, if any; true when it did.
    bool retry_link(Clock::time_point now);
    // Time left until the next reconnection attempt, if one is scheduled.
    std::optional<Clock::duration> until_reconnect(Clock::time_point now) const;

    // ---- Network rig control ---------------------------------------------------------------------
    // Starts, restarts or stops the server to match `rig.settings`; a transmission a client
    // keyed ends with the old server.
    void apply_rig_control();
    // The same for the browser pages' server; a transmission a page keyed ends with the old server.
    // Off the loopback address, a token is made first if there is none yet.
    void apply_web_remote();

    // ---- Schedule download ----------------------------------------------------------------------
    // Starts the schedule download on its own thread; its progress texts reach status_text.
    // If the thread cannot start, the receiver goes again so the download can be offered again.
    void start_schedule_download();

    // ---- Settings and exit -----------------------------------------------------------------------
    void save_settings_snapshot() const;
    // Writes these settings now; a failure leaves the table as it was and is not reported.
    void save_settings(const SettingsPairs& pairs) const { (void)services_.save_settings(pairs); }
    // Writes the keyer's memory now, as it holds it; a failure is not reported either.
    void save_cw_memory(std::size_t slot) const { (void)services_.save_cw_memory(slot, cw.memories[slot]); }
    // Runs when the window closes: puts the radio back to receive, ends the link, saves settings.
    void on_exit();

    const RepaintRequest& repaint() const { return services_.repaint; }
    std::int64_t wall_seconds() const { return services_.wall_seconds(); }

private:
    // Opens the port and starts a worker, then sends the burst; the error text on failure.
    Status open_link();
    void describe_ports();

    AppServices services_;
};
