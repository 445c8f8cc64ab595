#include "app/info_text.hpp"

#include <cstdio>
#include <filesystem>
#include <fstream>

#include "common/utf8.hpp"

namespace {

constexpr const char* kInfoPath = "info.txt";

enum class ReadFailure { missing, unreadable };

struct ReadOutcome {
    std::optional<std::string> text;
    ReadFailure failure = ReadFailure::unreadable;
};

ReadOutcome read_utf8_file(const char* path) {
    std::FILE* file = std::fopen(path, "rb");
    if (!file) {
        std::error_code error;
        const bool missing = !std::filesystem::exists(path, error) && !error;
        return {std::nullopt, missing ? ReadFailure::missing : ReadFailure::unreadable};
    }
    std::string text;
    char chunk[4096];
    std::size_t count;
    while ((count = std::fread(chunk, 1, sizeof chunk, file)) > 0) text.append(chunk, count);
    const bool failed = std::ferror(file) != 0;
    std::fclose(file);
    if (failed || !is_valid_utf8(text)) return {};
    return {std::move(text)};
}

}  // namespace

const char* const kDefaultInfoText =
    "============================================================\n"
    "              ORVANE - MINI WIKI\n"
    "============================================================\n"
    "Fichier info.txt éditable.\n"
    "\n"
    "1. CONFIGURATION INITIALE : Ouvrez \"⚙ Paramètres de Communication\", choisissez le port COM "
    "de l'IC-7300 (115200 bauds) et connectez.\n"
    "2. CONTRÔLE VFO : Molette ou Saisie en MHz, flèches clavier pour fréquence/pas (STEP).\n"
    "3. PTT : Barre d'espace active l'émission si la souris est sur l'app. TX LOCK active le "
    "Toggle PTT.\n"
    "4. BASES DE DONNÉES : SQL local + EiBi Space, synchro stations probables automatique à "
    "l'heure UTC.\n"
    "5. BACKUPS : Sauvegardes de vos configurations et de vos mémoires complètes au format CSV.\n";

std::string load_info_text() {
    ReadOutcome outcome = read_utf8_file(kInfoPath);
    if (outcome.text) return std::move(*outcome.text);
    // Only a missing file is created: an existing one in another encoding is the operator's.
    if (outcome.failure == ReadFailure::missing) {
        std::ofstream out(kInfoPath, std::ios::binary);
        out << kDefaultInfoText;
    }
    return kDefaultInfoText;
}

std::optional<std::string> reload_info_text() { return read_utf8_file(kInfoPath).text; }
