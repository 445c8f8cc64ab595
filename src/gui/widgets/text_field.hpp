#pragma once
// A one-line text field that keeps every character of the operator's text, including those Dear
// ImGui cannot hold itself (they travel as stand-ins and come back unchanged).
#include <string>

// True when the operator changed the text in this frame.
bool text_field(const char* label, std::string& value);
