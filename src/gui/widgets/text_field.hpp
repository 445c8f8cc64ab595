#pragma once
// A one-line text field that keeps every character of the operator's text, including those Dear
// ImGui cannot hold itself (they travel as stand-ins and come back unchanged).
#include <string>

// True when the operator changed the text in this frame.
bool text_field(const char* label, std::string& value);

// The same with a grey hint while empty; true when the operator pressed Enter in it (the text
// follows the typing all the same).
bool text_field_with_enter(const char* label, const char* hint, std::string& value);
