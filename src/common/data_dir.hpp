#pragma once
// Where the program keeps memories.db and info.txt, by one rule on both systems:
//   1. the directory given with --data-dir;
//   2. else the start directory, when it already holds memories.db (a clone, the demo, the tests,
//      the Windows zip unpacked and run in place);
//   3. else, for an installed program, the per-user data directory, made on first start;
//   4. else the start directory.
// The program works in that directory from then on. It never moves or deletes anyone's file.
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/result.hpp"

inline constexpr const char* kStoreFileName = "memories.db";

// What the rule looks at, gathered from the command line and the system.
struct DataDirFacts {
    std::optional<std::filesystem::path> asked;  // --data-dir
    std::filesystem::path start_dir;
    bool start_dir_has_store = false;
    bool installed = false;
    std::optional<std::filesystem::path> per_user_dir;  // none when the system does not say
};

enum class DataDirSource { asked, existing_store, per_user, start_dir };

struct DataDirChoice {
    std::filesystem::path dir;
    DataDirSource source;
    bool operator==(const DataDirChoice&) const = default;
};

DataDirChoice choose_data_dir(const DataDirFacts& facts);

// The data directory asked for on the command line (arguments after the program's name, UTF-8),
// or the error text for a line the program does not understand.
Result<std::optional<std::filesystem::path>> data_dir_argument(const std::vector<std::string>& arguments);

// Chooses the directory, makes it when it is the per-user one, and works in it from now on; the
// error text when it cannot.
Result<DataDirChoice> enter_data_dir(const std::optional<std::filesystem::path>& asked);

// ---- The system's part: one file per platform.
// The command line's arguments after the program's name, as UTF-8.
std::vector<std::string> command_line_arguments(int argc, char** argv);
// The program runs from its installation: the executable in the installation's bin directory
// (Linux), or beside the marker the installer writes (Windows).
bool running_installed();
// $XDG_DATA_HOME/orvane-kestrin (~/.local/share/orvane-kestrin), %APPDATA%\Orvane Kestrin.
std::optional<std::filesystem::path> per_user_data_dir();
