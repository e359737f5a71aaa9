/*
 * Loads linked programs from files and writes them back after a build. A caller takes a Key from
 * the sources and tries Load; an empty result means it must build the program itself, with
 * PrepareToKeep before linking and Keep after. An empty folder_ switches these three off, and the
 * constructor leaves it empty unless the driver offers a binary form. Calls into the driver need
 * the context current.
 */
#include "engine/render/ProgramCache.h"

#include <algorithm>

#include "engine/log/Log.h"

namespace engine {
namespace {
constexpr char kMagic[8] = {'D', 'W', 'P', 'R', 'O', 'G', 'R', 'M'};
constexpr uint32_t kFormat = 1;
// No program of ours comes near this; a larger size is a damaged file's.
constexpr uint32_t kLargestBinary = 16u << 20;

std::string GlText(GLenum what) {
  const auto* text = reinterpret_cast<const char*>(glGetString(what));
  // A std::string must not be made from a null pointer.
  return text ? text : "?";
}

void ClearErrors() {
  while (glGetError() != GL_NO_ERROR) {
  }
}
}  // namespace

ProgramCache::ProgramCache(std::filesystem::path folder) {
  if (folder.empty()) return;
#ifndef __EMSCRIPTEN__
  if (epoxy_is_desktop_gl() && epoxy_gl_version() < 41 && !epoxy_has_gl_extension("GL_ARB_get_program_binary")) return;
#endif
  // Starts at zero, so a driver that rejects the query counts as having no formats; the error this
  // raises is cleared below.
  GLint formats = 0;
  glGetIntegerv(GL_NUM_PROGRAM_BINARY_FORMATS, &formats);
  ClearErrors();
  if (formats <= 0) return;
  folder_ = std::move(folder);
  driver_ = GlText(GL_VENDOR) + "\n" + GlText(GL_RENDERER) + "\n" + GlText(GL_VERSION) + "\n" +
            GlText(GL_SHADING_LANGUAGE_VERSION);
}

uint64_t ProgramCache::Key(std::string_view vertexSource, std::string_view fragmentSource) const {
  kept::ContentHash h;
  // A change to the format, the driver or either source gives another key.
  h.AddValue(kFormat);
  h.AddText(driver_);
  h.AddText(vertexSource);
  h.AddText(fragmentSource);
  return h.value();
}

std::filesystem::path ProgramCache::FileOf(std::string_view name) const {
  // The key is not part of the name, so a rebuilt program goes to the same file as its stale one.
  return folder_ / (std::string(name) + ".program");
}

kept::Bytes ProgramCache::Encode(uint64_t key, const Binary& binary) {
  kept::Bytes bytes;
  kept::Begin(&bytes, kMagic, kFormat, key);
  // The same order as Decode reads: format, size, bytes.
  kept::Put(&bytes, binary.format);
  kept::Put(&bytes, static_cast<uint32_t>(binary.bytes.size()));
  kept::PutBytes(&bytes, binary.bytes.data(), binary.bytes.size());
  kept::Seal(&bytes);
  return bytes;
}

ProgramCache::Read ProgramCache::Decode(const kept::Bytes& bytes, uint64_t key) {
  Read out;
  const kept::Opened file = kept::Open(bytes, kMagic, kFormat, key, "program");
  out.outcome = file.outcome;
  out.why = file.why;
  if (file.outcome != kept::Outcome::Loaded) return out;
  kept::Reader r(bytes, file.bodyBegin, file.bodyEnd);
  uint32_t size = 0;
  // Checked before the resize, so a damaged size cannot ask for a huge buffer. It must equal what
  // is left exactly, so a body that is too short or too long fails.
  if (!r.Read(&out.binary.format) || !r.Read(&size) || size == 0 || size > kLargestBinary || size != r.left()) {
    return {kept::Outcome::Damaged, {}, "its binary's size is wrong"};
  }
  out.binary.bytes.resize(size);
  r.Take(out.binary.bytes.data(), size);
  return out;
}

gl::Program ProgramCache::Load(std::string_view name, uint64_t key) {
  if (!active()) return {};
  const std::filesystem::path file = FileOf(name);
  kept::FileBytes read = kept::ReadFile(file);
  const Read entry =
      read.outcome == kept::Outcome::Loaded ? Decode(read.bytes, key) : Read{read.outcome, {}, read.why};
  if (entry.outcome == kept::Outcome::Damaged) {
    DebugLog("render: the kept program " + file.string() + " is damaged (" + entry.why + "); building it afresh");
  }
  if (entry.outcome != kept::Outcome::Loaded) return {};
  gl::Program program(glCreateProgram());
  glProgramBinary(program.id(), entry.binary.format, entry.binary.bytes.data(),
                  static_cast<GLsizei>(entry.binary.bytes.size()));
  // The driver reports a refused binary through the link status, not through a return value.
  GLint linked = GL_FALSE;
  glGetProgramiv(program.id(), GL_LINK_STATUS, &linked);
  ClearErrors();  // a refused binary is no fault of the frame's
  if (!linked) {
    DetailLog("render: the driver refused the kept program " + file.string() + "; building it afresh");
    return {};
  }
  ++loaded_;
  return program;
}

void ProgramCache::PrepareToKeep(GLuint program) const {
  if (active()) glProgramParameteri(program, GL_PROGRAM_BINARY_RETRIEVABLE_HINT, GL_TRUE);
}

void ProgramCache::Keep(std::string_view name, uint64_t key, GLuint program) {
  if (!active()) return;
  GLint length = 0;
  glGetProgramiv(program, GL_PROGRAM_BINARY_LENGTH, &length);
  Binary binary;
  if (length > 0) {
    binary.bytes.resize(static_cast<size_t>(length));
    GLenum format = 0;
    GLsizei written = 0;
    glGetProgramBinary(program, length, &written, &format, binary.bytes.data());
    // The driver may write less than it announced; if it writes nothing, the binary ends up empty
    // and is not kept.
    binary.bytes.resize(static_cast<size_t>(std::max(written, 0)));
    binary.format = format;
  }
  ClearErrors();
  if (binary.bytes.empty()) {
    DetailLog("render: the driver gave no binary of the program '" + std::string(name) + "'; it is not kept");
    return;
  }
  std::string error;
  if (!kept::WriteFile(FileOf(name), Encode(key, binary), &error)) {
    // Said once: a folder that takes no file takes none of the others either.
    DebugLog("render: could not keep the program '" + std::string(name) + "': " + error + "; none is kept");
    // Makes active() false, so later Load, PrepareToKeep and Keep calls return at once.
    folder_.clear();
    return;
  }
  ++kept_;
}

}  // namespace engine
