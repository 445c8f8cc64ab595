#pragma once
// What the CSV window's buttons do: back up or restore one table of memories.db through the file
// named in its path field, put the outcome in the form's status, and bring the running application
// in line with a restored table. The window only draws and calls these.
#include <string>

class RadioApp;

enum class CsvTable { settings, memories, schedule };

// What the CSV window's fields hold.
struct CsvForm {
    std::string settings_path = "settings_backup.csv";
    std::string memories_path = "memories_backup.csv";
    std::string schedule_path = "eibi_backup.csv";
    std::string status = "En attente...";
};

// The path field of a table's backup file.
std::string& csv_path(CsvForm& form, CsvTable table);

void export_csv(RadioApp& app, CsvTable table);
// After a restore: the settings apply port, speed, frequency and TX lock; the memory list is
// reloaded; the schedule lists are looked up again.
void import_csv(RadioApp& app, CsvTable table);
