#pragma once
#include <string>
#include <string_view>
// The mini-wiki: the help text from info.txt, a button that reloads it into `info_text`, and the
// directory where the program keeps its data.
void draw_wiki_content(std::string& info_text, std::string_view data_dir);
