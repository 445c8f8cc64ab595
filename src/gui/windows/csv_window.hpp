#pragma once
// Backup and restore of the three tables as CSV files, with the outcome on a status line. The
// window edits the form's paths and returns the button pressed for the caller to carry out.
#include <optional>

#include "app/csv_actions.hpp"

struct CsvRequest {
    CsvTable table;
    bool restore;  // "Importer"; else "Exporter"
};

std::optional<CsvRequest> draw_csv_content(CsvForm& form);
