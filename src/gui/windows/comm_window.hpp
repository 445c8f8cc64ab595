#pragma once
class RadioApp;
// Serial port and speed choice; locked while a link is up.
void draw_comm_content(RadioApp& app);
