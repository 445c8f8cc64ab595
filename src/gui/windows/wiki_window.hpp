#pragma once
#include <string>
// The mini-wiki: the help text from info.txt and a button that reloads it into `info_text`.
void draw_wiki_content(std::string& info_text);
