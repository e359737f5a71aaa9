// RAII owners of OpenGL object names (buffers, vertex arrays, textures, framebuffers, programs),
// so that a renderer going away, or failing half-way through its start, frees what it made.
// Only for use while the renderer's context is current.
#pragma once

// The browser's WebGL 2 is OpenGL ES 3.0 itself; elsewhere libepoxy loads the driver's entry points.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

#include <utility>

namespace engine::gl {

enum class Kind { Buffer, VertexArray, Texture, Framebuffer, Renderbuffer, Program, Shader };

template <Kind K>
class Name {
 public:
  Name() = default;
  // Programs and shaders are made with arguments; the others by a plain glGen*.
  explicit Name(GLuint id) : id_(id) {}
  static Name Make() {
    GLuint id = 0;
    if constexpr (K == Kind::Buffer) glGenBuffers(1, &id);
    if constexpr (K == Kind::VertexArray) glGenVertexArrays(1, &id);
    if constexpr (K == Kind::Texture) glGenTextures(1, &id);
    if constexpr (K == Kind::Framebuffer) glGenFramebuffers(1, &id);
    if constexpr (K == Kind::Renderbuffer) glGenRenderbuffers(1, &id);
    return Name(id);
  }
  ~Name() { Reset(); }
  Name(Name&& o) noexcept : id_(std::exchange(o.id_, 0)) {}
  Name& operator=(Name&& o) noexcept {
    if (this != &o) {
      Reset();
      id_ = std::exchange(o.id_, 0);
    }
    return *this;
  }
  Name(const Name&) = delete;
  Name& operator=(const Name&) = delete;

  GLuint id() const { return id_; }
  explicit operator bool() const { return id_ != 0; }

  void Reset() {
    if (!id_) return;
    if constexpr (K == Kind::Buffer) glDeleteBuffers(1, &id_);
    if constexpr (K == Kind::VertexArray) glDeleteVertexArrays(1, &id_);
    if constexpr (K == Kind::Texture) glDeleteTextures(1, &id_);
    if constexpr (K == Kind::Framebuffer) glDeleteFramebuffers(1, &id_);
    if constexpr (K == Kind::Renderbuffer) glDeleteRenderbuffers(1, &id_);
    if constexpr (K == Kind::Program) glDeleteProgram(id_);
    if constexpr (K == Kind::Shader) glDeleteShader(id_);
    id_ = 0;
  }

 private:
  GLuint id_ = 0;
};

using Buffer = Name<Kind::Buffer>;
using VertexArray = Name<Kind::VertexArray>;
using Texture = Name<Kind::Texture>;
using Framebuffer = Name<Kind::Framebuffer>;
using Renderbuffer = Name<Kind::Renderbuffer>;
using Program = Name<Kind::Program>;
using Shader = Name<Kind::Shader>;

}  // namespace engine::gl
