#pragma once
#include <string>

class RadioApp;
struct ViewState;

// Titles of the five floating windows (shown as given; tests find the windows by them).
std::string wiki_window_title();
inline constexpr const char* kCommWindowTitle = "Paramètres de Communication";
inline constexpr const char* kMemoryWindowTitle = "Gestionnaire des Mémoires SQL";
inline constexpr const char* kCsvWindowTitle = "Importateur / Exportateur CSV";
inline constexpr const char* kGainsWindowTitle = "Réglages Gains & Niveaux";

// Draws each floating window whose flag is set; its close box clears the flag.
void draw_floating_windows(RadioApp& app, ViewState& view);
