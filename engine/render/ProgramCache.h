// Linked programs kept in the driver's own binary form, in a folder beside the profile, so that a
// returning player's renderer loads its programs instead of compiling them. Besides the start-up
// time this spares memory: a driver that has compiled GLSL keeps its compiler's state for the life
// of the context (Mesa's software driver about 7 MB of it), and one that only loads binaries never
// makes it. A kept program is made for one driver and one pair of sources: another driver, a
// driver update or a changed source makes it stale, a damaged file is said and ignored, and a
// binary the driver refuses is compiled afresh. Each is kept again once compiled.
#pragma once

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "engine/render/GlObjects.h"
#include "engine/store/KeptFile.h"

namespace engine {

class ProgramCache {
 public:
  // A linked program's binary as the driver gave it.
  struct Binary {
    uint32_t format = 0;
    std::vector<unsigned char> bytes;
  };
  struct Read {
    kept::Outcome outcome = kept::Outcome::Missing;
    Binary binary;    // when Loaded
    std::string why;  // what is wrong with a damaged file
  };

  // With the context current. Keeps nothing with an empty folder, or when the driver has no
  // binary form of programs (WebGL has none).
  explicit ProgramCache(std::filesystem::path folder);

  bool active() const { return !folder_.empty(); }
  // The key of a program built from these sources by this context's driver.
  uint64_t Key(std::string_view vertexSource, std::string_view fragmentSource) const;
  // The program kept under this name and key, linked; an empty one when there is none to be had.
  gl::Program Load(std::string_view name, uint64_t key);
  // Asked before linking a program that is to be kept: some drivers only give binaries back then.
  void PrepareToKeep(GLuint program) const;
  void Keep(std::string_view name, uint64_t key, GLuint program);
  int loaded() const { return loaded_; }
  int kept() const { return kept_; }

  std::filesystem::path FileOf(std::string_view name) const;
  static kept::Bytes Encode(uint64_t key, const Binary& binary);
  static Read Decode(const kept::Bytes& bytes, uint64_t key);

 private:
  std::filesystem::path folder_;
  std::string driver_;  // vendor, renderer and version: a binary is only good for these
  int loaded_ = 0;
  int kept_ = 0;
};

}  // namespace engine
