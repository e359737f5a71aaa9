// A linked GLSL program. The sources are written once for both OpenGL ES 3.0 (phones, and Mesa
// on the desktop) and desktop GL 3.3 core: only the version line and default precision differ.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "engine/render/GlObjects.h"
#include "engine/render/ProgramCache.h"

namespace engine {

class ShaderProgram {
 public:
  // Nullopt with the compiler's or linker's log in *error. With a cache, the program kept under
  // its name is loaded if it is still good, and one compiled here is kept.
  static std::optional<ShaderProgram> Build(std::string_view name, std::string_view vertexBody,
                                            std::string_view fragmentBody, bool es, std::string* error,
                                            ProgramCache* cache = nullptr);

  GLuint id() const { return program_.id(); }
  GLint Uniform(const char* name) const { return glGetUniformLocation(program_.id(), name); }

 private:
  gl::Program program_;
};

}  // namespace engine
