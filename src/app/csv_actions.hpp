#pragma once
// What the CSV window's buttons do: back up or restore one table of memories.db through the file
// named in its path field, put the outcome in csv_status, and bring the running application in
// line with a restored table. The window only draws and calls these.
#include <string>

class RadioApp;

enum class CsvTable { settings, memories, schedule };

// The path field of a table's backup file.
std::string& csv_path(RadioApp& app, CsvTable table);

void export_csv(RadioApp& app, CsvTable table);
// After a restore: the settings apply port, speed, frequency and TX lock; the memory list is
// reloaded; the schedule lists are looked up again.
void import_csv(RadioApp& app, CsvTable table);
