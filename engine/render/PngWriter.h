// Writes frames as PNG files (stb_image_write).
#pragma once

#include <filesystem>
#include <string>

namespace engine {

struct FrameImage;

// False with a one-line reason when the file cannot be written.
bool WritePng(const std::filesystem::path& path, const FrameImage& image, std::string* error);

}  // namespace engine
