#pragma once
// The schedule download with its settings exposed, and the import it ends with.
#include <functional>
#include <string>
#include <string_view>

#include "common/channel.hpp"
#include "common/repaint.hpp"
#include "database/http_get.hpp"

struct ScheduleDownloadOptions {
    HttpOptions http;
    // Runs inside the open import transaction just before it is committed, so a caller can watch
    // what other connections see meanwhile. Empty: nothing runs.
    std::function<void()> before_commit;
};

namespace StationDb {

// "http://" + host + the schedule's path.
std::string schedule_url(std::string_view host);

// download_schedule with the given HTTP settings and commit hook.
void download_schedule_with(const ScheduleDownloadOptions& options, Sender<std::string> progress,
                            RepaintRequest repaint);

// Replaces table eibi with the rows of a schedule text (kHz;time;days;ITU;station;language;
// target;...) in one transaction. Returns the final progress text: the success message with
// the number of lines that reached insertion, or the error met.
std::string import_schedule_text(std::string_view text, const std::function<void()>& before_commit);

}  // namespace StationDb
