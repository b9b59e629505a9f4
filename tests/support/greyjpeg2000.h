// A one-component (grey) JPEG-2000 code stream, which the game's encoder never makes: the
// fixture for pages that lack colour components.
#pragma once

#include <cstdint>
#include <vector>

bool EncodeGreyJPEG2000(int32_t width, int32_t height, uint8_t value, std::vector<uint8_t>& out);
