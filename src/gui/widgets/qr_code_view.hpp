#pragma once
// A QR code drawn module by module, dark on a white field with its quiet zone, `module` pixels a
// module. The code of the last text asked for is kept, so a frame does not encode it again.
#include <string_view>

void qr_code_view(std::string_view text, float module);
