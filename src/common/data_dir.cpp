#include "common/data_dir.hpp"

#include <system_error>

#include "common/file_path.hpp"

DataDirChoice choose_data_dir(const DataDirFacts& facts) {
    if (facts.asked) return {*facts.asked, DataDirSource::asked};
    if (facts.start_dir_has_store) return {facts.start_dir, DataDirSource::existing_store};
    if (facts.installed && facts.per_user_dir) return {*facts.per_user_dir, DataDirSource::per_user};
    return {facts.start_dir, DataDirSource::start_dir};
}

Result<std::optional<std::filesystem::path>> data_dir_argument(const std::vector<std::string>& arguments) {
    std::optional<std::filesystem::path> asked;
    for (std::size_t at = 0; at < arguments.size(); ++at) {
        const std::string& argument = arguments[at];
        const std::string prefix = "--data-dir=";
        if (argument == "--data-dir" && at + 1 < arguments.size() && !arguments[at + 1].empty()) {
            asked = path_from_utf8(arguments[++at]);
        } else if (argument.rfind(prefix, 0) == 0 && argument.size() > prefix.size()) {
            asked = path_from_utf8(std::string_view(argument).substr(prefix.size()));
        } else {
            return Error{"orvane-kestrin : argument inconnu « " + argument + " » (seul --data-dir DOSSIER est reconnu)"};
        }
    }
    return asked;
}

Result<DataDirChoice> enter_data_dir(const std::optional<std::filesystem::path>& asked) {
    std::error_code error;
    DataDirFacts facts;
    facts.asked = asked;
    facts.start_dir = std::filesystem::current_path(error);
    facts.start_dir_has_store = std::filesystem::exists(facts.start_dir / kStoreFileName, error);
    // The system is asked only when the rule gets that far: nothing to look up for a store in place.
    facts.installed = !asked && !facts.start_dir_has_store && running_installed();
    if (facts.installed) facts.per_user_dir = per_user_data_dir();
    DataDirChoice choice = choose_data_dir(facts);
    if (choice.source == DataDirSource::start_dir) return choice;
    // An asked directory must exist already: a typing error must not scatter a new store.
    if (choice.source == DataDirSource::per_user) std::filesystem::create_directories(choice.dir, error);
    std::filesystem::current_path(choice.dir, error);
    if (error)
        return Error{"orvane-kestrin : dossier des données inutilisable « " + utf8_from_path(choice.dir) +
                     " » : " + error.message()};
    // Shown to the operator in full, however it was typed.
    choice.dir = std::filesystem::current_path(error);
    return choice;
}
