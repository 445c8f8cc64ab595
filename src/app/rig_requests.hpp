#pragma once
// Network clients' requests, carried out on the interface thread exactly as the matching control
// of the window would: a frequency is tuned like the wheel tunes, a mode picked like its button.
// Reads answer from what the window shows.
#include "rigctl/rig_messages.hpp"

class RadioApp;

rig::Answer answer_rig_query(RadioApp& app, const rig::Query& query);

// Carries out and answers every waiting request; true when there was one.
bool serve_rig_requests(RadioApp& app);
