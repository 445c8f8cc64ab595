#pragma once
// Why the scope window gets no sweep, and what the operator can do about it: a slow line, the
// radio's own scope off (with a button that switches it on), or sweeps that stopped coming.
class RadioApp;

// Nothing when sweeps are expected; true when it said something.
bool draw_scope_notice(RadioApp& app);
