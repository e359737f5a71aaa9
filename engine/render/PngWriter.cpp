/*
 * Checks that a frame holds exactly three bytes a pixel before stb encodes it; `error` may be
 * null.
 */
#include "engine/render/PngWriter.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb/stb_image_write.h>

#include "engine/render/Renderer.h"

namespace engine {

bool WritePng(const std::filesystem::path& path, const FrameImage& image, std::string* error) {
  if (image.width <= 0 || image.height <= 0 ||
      image.rgb.size() != static_cast<size_t>(image.width) * static_cast<size_t>(image.height) * 3) {
    if (error) *error = "the frame is empty";
    return false;
  }
  // The last argument is the step between rows in bytes: they are packed, without padding.
  if (!stbi_write_png(path.string().c_str(), image.width, image.height, 3, image.rgb.data(), image.width * 3)) {
    if (error) *error = "cannot write '" + path.string() + "'";
    return false;
  }
  return true;
}

}  // namespace engine
