/*
 * Fetches the schedule over HTTP, converts it to UTF-8 and passes it to import_schedule_text,
 * sending a text through the progress channel at each stage. Success and failure both arrive as
 * the last text sent, not as a return value. start_schedule_download runs this on a thread of its
 * own, while the other two download functions work on the calling thread.
 */
#include "database/schedule_download.hpp"

#include <system_error>
#include <thread>

#include "database/station_db.hpp"
#include "database/text_encoding.hpp"

namespace StationDb {
namespace {

class ProgressReporter {
public:
    ProgressReporter(Sender<std::string> progress, RepaintRequest repaint)
        : progress_(std::move(progress)), repaint_(std::move(repaint)) {}

    // A text nobody receives any more is dropped; the download carries on regardless.
    void send(std::string text) {
        // The text is sent before the repaint is asked for, so that it is already waiting when the
        // repaint happens. An empty repaint callback is allowed.
        if (progress_.send(std::move(text)) && repaint_) repaint_();
    }

private:
    Sender<std::string> progress_;
    RepaintRequest repaint_;
};

}  // namespace

std::string schedule_url(std::string_view host) {
    return "http://" + std::string(host) + "/dx/sked-a26.csv";
}

void download_schedule_with(const ScheduleDownloadOptions& options, Sender<std::string> progress,
                            RepaintRequest repaint) {
    ProgressReporter reporter(std::move(progress), std::move(repaint));
    reporter.send("Téléchargement de la base EiBi (A26)...");

    HttpResult reply = http_get(schedule_url(schedule_host()), options.http);
    if (const auto* failure = std::get_if<HttpFailure>(&reply)) {
        reporter.send(failure->stage == HttpFailure::Stage::BodyRead
                          ? std::string("Erreur lors de la lecture des données réseau.")
                          : "Erreur réseau : " + failure->text);
        // Leaves before the import, so a failed request does not touch the stored rows.
        return;
    }
    // The schedule server publishes Latin-1; UTF-8 files are taken as they are.
    const std::string text = decode_utf8_or_windows_1252(std::move(std::get<std::string>(reply)));

    reporter.send("Importation dans SQLite (Transaction)...");
    reporter.send(import_schedule_text(text, options.before_commit));
}

void download_schedule(Sender<std::string> progress, RepaintRequest repaint) {
    download_schedule_with(ScheduleDownloadOptions{}, std::move(progress), std::move(repaint));
}

bool start_schedule_download(Sender<std::string> progress, RepaintRequest repaint) {
    try {
        // The arguments are moved into the thread, which therefore does not depend on the caller's
        // variables after detaching.
        std::thread(download_schedule, std::move(progress), std::move(repaint)).detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

}  // namespace StationDb
