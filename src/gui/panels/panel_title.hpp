#pragma once
// The caption that opens a card of the reception column, centred like every item of the column.
void panel_title(const char* text);
