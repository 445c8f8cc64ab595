#pragma once
class RadioApp;
// Backup and restore of the three tables as CSV files, with the outcome on a status line.
void draw_csv_content(RadioApp& app);
