/*
 * Loads the operator's help text from a fixed relative path, with a built-in French text to fall
 * back on. The start-up load has a text to return whatever the state of the file, and may create
 * it; the later reload only reads, and hands a failure back to its caller.
 */
#include "app/info_text.hpp"

#include <filesystem>
#include <fstream>

#include "common/text_file.hpp"

namespace {

constexpr const char* kInfoPath = "info.txt";

// Only a file that does not exist is created: one that exists in another encoding is the
// operator's and stays as it is.
bool missing(const char* path) {
    std::error_code error;
    // exists() also returns false when the check itself fails, so the error code is tested too: a
    // path that cannot be examined does not count as missing and is not written over.
    return !std::filesystem::exists(path, error) && !error;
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
    auto text = read_utf8_file(kInfoPath);
    if (text) return std::move(text).value();
    if (missing(kInfoPath)) {
        // Binary mode keeps the line ends as "\n" on Windows too. The return value does not depend
        // on this write.
        std::ofstream out(kInfoPath, std::ios::binary);
        out << kDefaultInfoText;
    }
    return kDefaultInfoText;
}

std::optional<std::string> reload_info_text() {
    auto text = read_utf8_file(kInfoPath);
    if (!text) return std::nullopt;
    return std::move(text).value();
}
