// Latency of the two lookups that run after every frequency change (the +-2 kHz list and the
// search), with the real schedule loaded, over sweeps of frequencies with the search text empty and
// with a name: on one StationLookup kept throughout, as the user interface keeps it.
#include <iostream>

#include "bench_support.hpp"
#include "database/schedule_download.hpp"
#include "database/station_db.hpp"
#include "database/station_lookup.hpp"
#include "database/text_encoding.hpp"

namespace {

struct Latencies {
    std::vector<double> near, search, both;
};

void print(const char* name, std::vector<double> values) {
    std::sort(values.begin(), values.end());
    std::cout << name << ": p50 " << percentile(values, 0.50) * 1e6 << " us, p99 " << percentile(values, 0.99) * 1e6
              << " us, max " << values.back() * 1e6 << " us\n";
}

}  // namespace

int main(int argc, char** argv) {
    const std::string text = StationDb::decode_utf8_or_windows_1252(read_whole_file(schedule_sample_path(argc, argv)));
    ScopedWorkDirectory directory;
    StationDb::initialize_database();
    std::cout << StationDb::import_schedule_text(text, {}) << "\n";

    StationLookup lookup;
    // The search box empty, then holding a name (which the tuning steps search again each time).
    for (const std::string search_text : {"", "Channel 292"}) {
        // 100 kHz to 30 MHz in 5 kHz steps, three passes, each step refreshing as the interface does.
        constexpr std::uint64_t first = 100'000, last = 30'000'000, step = 5'000;
        Latencies latencies;
        std::size_t near_rows = 0, search_rows = 0;
        for (int pass = 0; pass < 3; ++pass) {
            for (std::uint64_t frequency = first; frequency <= last; frequency += step) {
                const double search_time =
                    seconds_taken([&] { search_rows += lookup.search_stations(search_text, frequency).size(); });
                const double near_time = seconds_taken([&] { near_rows += lookup.stations_near(frequency).size(); });
                latencies.near.push_back(near_time);
                latencies.search.push_back(search_time);
                latencies.both.push_back(near_time + search_time);
            }
        }
        std::cout << latencies.both.size() << " lookups of each kind (" << near_rows << " and " << search_rows
                  << " rows returned)\n";
        print("stations_near", latencies.near);
        print(("search_stations(\"" + search_text + "\")").c_str(), latencies.search);
        print("both (one refresh)", latencies.both);
    }
    return 0;
}
