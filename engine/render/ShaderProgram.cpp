/*
 * Turns a vertex and a fragment shader body into one linked GL program. Build asks the cache for a
 * ready one first; on a miss it compiles both stages, links them and gives the result to the
 * cache. A stage that fails ends the build, with the driver's log in the error string if there is
 * one. All of it needs a current GL context.
 */
#include "engine/render/ShaderProgram.h"

#include <vector>

namespace engine {
namespace {

// The version line must come first in a shader, so a body may not carry its own. ES has no default
// float precision in fragment shaders, so theirs would not compile without these lines.
std::string Prelude(bool es) {
  // Precision qualifiers are accepted and ignored by desktop GLSL 3.30.
  return es ? "#version 300 es\nprecision highp float;\nprecision highp int;\n" : "#version 330 core\n";
}

std::string Log(GLuint object, bool program) {
  GLint length = 0;
  if (program) {
    glGetProgramiv(object, GL_INFO_LOG_LENGTH, &length);
  } else {
    glGetShaderiv(object, GL_INFO_LOG_LENGTH, &length);
  }
  // GL counts the closing zero in the length, so an empty log may give 0 or 1; one zero byte is
  // kept either way to end the string.
  std::vector<char> text(static_cast<size_t>(length > 1 ? length : 1), '\0');
  if (program) {
    glGetProgramInfoLog(object, length, nullptr, text.data());
  } else {
    glGetShaderInfoLog(object, length, nullptr, text.data());
  }
  return std::string(text.data());
}

gl::Shader Compile(GLenum stage, const std::string& source, std::string* error) {
  gl::Shader shader(glCreateShader(stage));
  const char* text = source.c_str();
  glShaderSource(shader.id(), 1, &text, nullptr);
  glCompileShader(shader.id());
  GLint ok = GL_FALSE;
  glGetShaderiv(shader.id(), GL_COMPILE_STATUS, &ok);
  if (!ok) {
    if (error) *error = Log(shader.id(), false);
    return gl::Shader();
  }
  return shader;
}

}  // namespace

std::optional<ShaderProgram> ShaderProgram::Build(std::string_view name, std::string_view vertexBody,
                                                  std::string_view fragmentBody, bool es, std::string* error,
                                                  ProgramCache* cache) {
  const std::string vertexSource = Prelude(es) + std::string(vertexBody);
  const std::string fragmentSource = Prelude(es) + std::string(fragmentBody);
  ShaderProgram p;
  const bool keep = cache && cache->active();
  const uint64_t key = keep ? cache->Key(vertexSource, fragmentSource) : 0;
  if (keep) {
    p.program_ = cache->Load(name, key);
    if (p.program_) return p;
  }
  std::string log;
  gl::Shader vs = Compile(GL_VERTEX_SHADER, vertexSource, &log);
  if (!vs) {
    if (error) *error = std::string(name) + " vertex shader: " + log;
    return std::nullopt;
  }
  gl::Shader fs = Compile(GL_FRAGMENT_SHADER, fragmentSource, &log);
  if (!fs) {
    if (error) *error = std::string(name) + " fragment shader: " + log;
    return std::nullopt;
  }
  p.program_ = gl::Program(glCreateProgram());
  glAttachShader(p.program_.id(), vs.id());
  glAttachShader(p.program_.id(), fs.id());
  // Must come before the link: program parameters such as the retrievable-binary hint take effect
  // only there.
  if (keep) cache->PrepareToKeep(p.program_.id());
  glLinkProgram(p.program_.id());
  GLint ok = GL_FALSE;
  glGetProgramiv(p.program_.id(), GL_LINK_STATUS, &ok);
  if (!ok) {
    if (error) *error = std::string(name) + " program: " + Log(p.program_.id(), true);
    return std::nullopt;
  }
  // A deleted shader lives on while attached; the linked program needs neither.
  glDetachShader(p.program_.id(), vs.id());
  glDetachShader(p.program_.id(), fs.id());
  if (keep) cache->Keep(name, key, p.program_.id());
  return p;
}

}  // namespace engine
