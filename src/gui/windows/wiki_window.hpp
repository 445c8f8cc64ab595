#pragma once
class RadioApp;
// The mini-wiki: the help text from info.txt and a button that reloads it.
void draw_wiki_content(RadioApp& app);
