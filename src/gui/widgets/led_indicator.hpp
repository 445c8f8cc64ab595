#pragma once
// A small round lamp.
void led_indicator(bool lit);
