#pragma once
// The memory manager's form: add a memory, or edit the one chosen in the list. What its
// controls do lives with the form's rules; this only draws it and reports the clicks.
class RadioApp;

void draw_memory_form(RadioApp& app);
