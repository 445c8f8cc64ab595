#pragma once
class RadioApp;
// Serial port and speed choice (locked while a link is up), automatic reconnection, and the
// network rig-control server.
void draw_comm_content(RadioApp& app);
