// A 32-bit uncompressed BMP file from pixels given top row first.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace host {

// pixels: width × height values 0x00RRGGBB, top row first.
bool WriteBitmapFile(const std::string& path, int32_t width, int32_t height, const std::vector<uint32_t>& pixels);

}  // namespace host
